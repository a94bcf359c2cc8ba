// Text for a reader on a standard handle: UTF-16 to a console, UTF-8 elsewhere, CR LF line ends.
#include "platform/windows/handle_text.h"

#include "console/cp437.h"

namespace selfdoc::windows {

namespace {

constexpr size_t chunk = 1 << 20;  // the most one WriteFile is asked for

// The length of the longest start of bytes[0..length) that ends with a whole UTF-8 character.
size_t wholeCharacters(const char* bytes, size_t length) {
    size_t end = length;
    while (end > 0 && (uint8_t(bytes[end - 1]) & 0xC0) == 0x80) --end;
    if (end == 0) return length;
    const uint8_t lead = uint8_t(bytes[end - 1]);
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length - (end - 1) >= needed ? length : end - 1;
}

}  // namespace

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool writeAllTo(HANDLE handle, const void* bytes, size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, at, DWORD(count < chunk ? count : chunk), &written, nullptr) || written == 0)
            return false;
        at += written;
        count -= written;
    }
    return true;
}

bool HandleText::text(const char* bytes, size_t length) {
    constexpr size_t room = sizeof units_ / sizeof units_[0];
    while (length > 0) {
        // A piece that fits the buffer's room as UTF-16 (never more units than bytes), cut between characters.
        size_t piece = length < room ? length : room;
        if (piece < length) piece = wholeCharacters(bytes, piece);
        if (used_ + piece > room && !flush()) return false;
        used_ += size_t(MultiByteToWideChar(CP_UTF8, 0, bytes, int(piece), units_ + used_, int(room - used_)));
        bytes += piece;
        length -= piece;
    }
    return true;
}

bool HandleText::glyph(uint8_t cellByte) {
    const char16_t c = cp437ToUnicode[cellByte];
    return put(c == 0 ? L' ' : wchar_t(c));
}

bool HandleText::lineEnd() { return put(L'\r') && put(L'\n'); }

bool HandleText::put(wchar_t unit) {
    if (used_ == sizeof units_ / sizeof units_[0] && !flush()) return false;
    units_[used_++] = unit;
    return true;
}

bool HandleText::flush() {
    const size_t count = used_;
    used_ = 0;
    if (count == 0) return true;
    if (console_) {
        for (size_t done = 0; done < count;) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_, units_ + done, DWORD(count - done), &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }
    char bytes[3 * sizeof units_ / sizeof units_[0]];
    const int length = WideCharToMultiByte(CP_UTF8, 0, units_, int(count), bytes, int(sizeof bytes), nullptr, nullptr);
    return length > 0 && writeAllTo(handle_, bytes, size_t(length));
}

}  // namespace selfdoc::windows
