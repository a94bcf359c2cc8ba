// The files T writes, on Windows: a file replaced whole or not at all, devices and the printer ports.
#include "platform/windows/windows_files.h"

#include <cwchar>

#include "console/cp437.h"
#include "platform/shared/short_text.h"

namespace selfdoc::windows {

namespace {

constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;

int16_t lastFailure() {
    const DWORD error = GetLastError();
    return error == 0 || error > 0x6FFF ? int16_t(-ERROR_GEN_FAILURE) : int16_t(-int32_t(error));
}

// The name as typed, in code page 437, as UTF-16; false when it does not fit.
bool wideName(const char* name, wchar_t* wide, size_t size) {
    size_t k = 0;
    for (; name[k] != 0; ++k) {
        if (k + 1 >= size) return false;
        const uint8_t byte = uint8_t(name[k]);
        wide[k] = byte < 0x80 ? wchar_t(byte) : wchar_t(cp437ToUnicode[byte]);
    }
    wide[k] = 0;
    return true;
}

// A new file beside path for the text, to take path's place once complete; INVALID_HANDLE_VALUE
// where none can be made there.
HANDLE temporaryBeside(const wchar_t* path, wchar_t* temporary, size_t size) {
    const size_t length = std::wcslen(path);
    constexpr wchar_t suffix[] = L".0000.tmp";
    if (length + sizeof suffix / sizeof suffix[0] > size) return INVALID_HANDLE_VALUE;
    std::wcscpy(temporary, path);
    std::wcscpy(temporary + length, suffix);
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const DWORD tag = GetTickCount() + attempt * 7919u;
        for (int digit = 0; digit < 4; ++digit) temporary[length + 1 + size_t(digit)] = L"0123456789abcdef"[(tag >> (4 * digit)) & 0xF];
        const HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

int16_t WindowsFiles::createFile(const char* name) {
    if (const int port = printerPortNumber(name); port != 0) return openPrinter(port);
    wchar_t path[MAX_PATH];
    if (!wideName(name, path, MAX_PATH)) return int16_t(-ERROR_FILENAME_EXCED_RANGE);
    const HANDLE existing = CreateFileW(path, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return lastFailure();
        const HANDLE created = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) return lastFailure();
        return track(created, Kind::created, path);
    }
    if (GetFileType(existing) != FILE_TYPE_DISK) return track(existing, Kind::device);
    wchar_t temporary[MAX_PATH + 16];
    const HANDLE replacement = temporaryBeside(path, temporary, MAX_PATH + 16);
    if (replacement == INVALID_HANDLE_VALUE) return track(existing, Kind::inPlace);
    CloseHandle(existing);
    return track(replacement, Kind::replacing, path, temporary);
}

int16_t WindowsFiles::openFile(const char* name) {
    wchar_t path[MAX_PATH];
    if (!wideName(name, path, MAX_PATH)) return int16_t(-ERROR_FILENAME_EXCED_RANGE);
    const HANDLE handle = CreateFileW(path, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return lastFailure();
    return track(handle, GetFileType(handle) == FILE_TYPE_DISK ? Kind::inPlace : Kind::device);
}

// The port's printer, or where there is none, the port's device.
int16_t WindowsFiles::openPrinter(int port) {
    const int16_t handle = track(INVALID_HANDLE_VALUE, Kind::printer);
    OpenFile* file = find(handle);
    if (file == nullptr) return handle;
    if (file->job.start(port, printerProblem_)) return handle;
    file->used = false;
    const HANDLE device =
        CreateFileW(port == 1 ? L"LPT1" : L"LPT2", GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return lastFailure();
    return track(device, Kind::device);
}

int16_t WindowsFiles::track(HANDLE handle, Kind kind, const wchar_t* path, const wchar_t* temporary) {
    for (int slot = 0; slot < mostOpen; ++slot) {
        OpenFile& file = open_[slot];
        if (file.used) continue;
        file.used = true;
        file.handle = handle;
        file.kind = kind;
        file.failed = false;
        std::wcsncpy(file.path, path, MAX_PATH - 1);
        std::wcsncpy(file.temporary, temporary, MAX_PATH + 15);
        return int16_t(slot);
    }
    // Where it cannot be kept, the file is given up as a failed one.
    OpenFile lost;
    lost.handle = handle;
    lost.kind = kind;
    lost.failed = true;
    std::wcsncpy(lost.path, path, MAX_PATH - 1);
    std::wcsncpy(lost.temporary, temporary, MAX_PATH + 15);
    finish(lost);
    return int16_t(-ERROR_TOO_MANY_OPEN_FILES);
}

WindowsFiles::OpenFile* WindowsFiles::find(int16_t handle) {
    if (handle < 0 || handle >= mostOpen || !open_[handle].used) return nullptr;
    return &open_[handle];
}

int16_t WindowsFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    OpenFile* file = find(handle);
    if (file == nullptr) return int16_t(-ERROR_INVALID_HANDLE);
    // After a failed write nothing more goes out, so the output never has a hole.
    if (file->failed) return int16_t(-ERROR_WRITE_FAULT);
    if (file->kind == Kind::printer) {
        if (file->job.write(bytes, count, printerProblem_)) return 0;
        file->failed = true;
        return printerFailure;
    }
    DWORD written = 0;
    if (WriteFile(file->handle, bytes, count, &written, nullptr) && written == count) return 0;
    // A short write with no error of its own is a full disk.
    if (written != count && GetLastError() == 0) SetLastError(ERROR_DISK_FULL);
    file->failed = true;
    return lastFailure();
}

int16_t WindowsFiles::closeFile(int16_t handle) {
    OpenFile* file = find(handle);
    if (file == nullptr) return int16_t(-ERROR_INVALID_HANDLE);
    const int16_t result = finish(*file);
    file->used = false;
    return result;
}

// Closes the file, completing it; a failure of the close itself or of what completes the file.
// A failed write was told already: the file it leaves behind is removed or emptied.
int16_t WindowsFiles::finish(OpenFile& file) {
    switch (file.kind) {
    case Kind::created: {
        const int16_t closed = CloseHandle(file.handle) ? 0 : lastFailure();
        if (closed < 0 || file.failed) DeleteFileW(file.path);
        return closed;
    }
    case Kind::replacing: {
        const bool flushed = !file.failed && FlushFileBuffers(file.handle);
        int16_t result = flushed ? 0 : lastFailure();
        CloseHandle(file.handle);
        // ReplaceFileW keeps the old file's attributes and security; a move where it cannot.
        if (flushed && !ReplaceFileW(file.path, file.temporary, nullptr, 0, nullptr, nullptr) &&
            !MoveFileExW(file.temporary, file.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            result = lastFailure();
        if (file.failed || result < 0) DeleteFileW(file.temporary);
        return file.failed ? 0 : result;
    }
    case Kind::inPlace: {
        // The file holds exactly what was written; a failed write leaves it empty, not cut short.
        if (file.failed) SetFilePointer(file.handle, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file.handle);
        return CloseHandle(file.handle) ? 0 : lastFailure();
    }
    case Kind::device:
        return CloseHandle(file.handle) ? 0 : lastFailure();
    case Kind::printer:
        return file.job.finish(file.failed, printerProblem_) ? 0 : printerFailure;
    }
    return 0;
}

const char* WindowsFiles::describeFailure(int16_t failure) {
    if (failure == printerFailure) return printerProblem_.text;
    const DWORD code = DWORD(-int32_t(failure));
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), message_, sizeof message_, nullptr);
    if (length == 0 && FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      message_, sizeof message_, nullptr) == 0)
        ShortText(message_, sizeof message_).add("error ").addNumber(code);
    // One line of ASCII words, without the closing full stop.
    size_t end = 0;
    for (size_t k = 0; message_[k] != 0; ++k) {
        char& c = message_[k];
        if (c == '\r' || c == '\n') c = ' ';
        if (uint8_t(c) >= 0x80) c = '?';
        if (c != ' ') end = k + 1;
    }
    if (end > 0 && message_[end - 1] == '.') --end;
    message_[end] = 0;
    return message_;
}

}  // namespace selfdoc::windows
