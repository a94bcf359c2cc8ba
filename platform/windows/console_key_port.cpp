// The key wait on a Windows console.
#include "platform/windows/console_key_port.h"

#include <optional>

#include "platform/windows/console_keys.h"

namespace selfdoc::windows {

namespace {

// Reads console events until one yields a BIOS key, showing the screen before it waits. open must
// have succeeded first: it finds the console, saves the user's mode and installs keepControlKeys,
// and the destructor undoes the last two. Events pass through keyOf to biosKeyFor, and those that
// give no key are skipped. The handle is also kept here because the control handler is a plain
// function that gets no object, and Windows calls it on a thread of its own.
HANDLE controlInput = INVALID_HANDLE_VALUE;

// Ctrl+C where the console still signals it (a console that processes input anyway) comes
// back as its key, 2E03h; Ctrl+Break and the rest never end the viewer.
BOOL WINAPI keepControlKeys(DWORD event) {
    if (event == CTRL_C_EVENT && controlInput != INVALID_HANDLE_VALUE) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = TRUE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = 'C';
        record.Event.KeyEvent.wVirtualScanCode = 0x2E;
        record.Event.KeyEvent.uChar.UnicodeChar = 0x03;
        record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        // The key joins the input queue, so waitKey reads it in turn like any typed key.
        WriteConsoleInputW(controlInput, &record, 1, &written);
    }
    // TRUE keeps the default handler, which would end the process, from running. Closing the
    // console, logging off and shutting down return FALSE and go on to it.
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

std::optional<Key> keyOf(const KEY_EVENT_RECORD& event) {
    if (!event.bKeyDown) return std::nullopt;
    return biosKeyFor(ConsoleKey{event.wVirtualKeyCode, event.wVirtualScanCode, char16_t(event.uChar.UnicodeChar),
                                 event.dwControlKeyState});
}

}  // namespace

const char* ConsoleKeyPort::open() {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    // GetConsoleMode fails when standard input is a file or a pipe; CONIN$ then reaches the
    // console itself.
    if (input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &userMode_)) {
        input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        if (input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &userMode_))
            return "there is no console to read keys from";
    }
    // ENABLE_PROCESSED_INPUT is left out so that Ctrl+C arrives as a key. The extended flag
    // without the quick edit one turns mouse selection off.
    modeSet_ = SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    controlInput = input_;
    SetConsoleCtrlHandler(keepControlKeys, TRUE);
    return nullptr;
}

ConsoleKeyPort::~ConsoleKeyPort() {
    if (input_ == INVALID_HANDLE_VALUE) return;
    if (modeSet_) SetConsoleMode(input_, userMode_);
    SetConsoleCtrlHandler(keepControlKeys, FALSE);
    controlInput = INVALID_HANDLE_VALUE;
}

Key ConsoleKeyPort::waitKey() {
    constexpr Key esc{0x1B, 0x01};
    window_.present(video_);
    for (;;) {
        // Held-back repeats go out before a new event is read, which keeps the keys in order.
        if (repeats_ > 0) {
            --repeats_;
            return repeated_;
        }
        INPUT_RECORD record;
        DWORD count = 0;
        // A console that cannot be read any more (closed) ends the viewer as Esc does.
        if (!ReadConsoleInputW(input_, &record, 1, &count)) return esc;
        if (count == 0) continue;
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            window_.resized();
            window_.present(video_);
            continue;
        }
        if (record.EventType != KEY_EVENT) continue;
        const std::optional<Key> key = keyOf(record.Event.KeyEvent);
        if (!key) continue;
        if (window_.tooSmall() && key->character != esc.character) continue;
        const WORD times = record.Event.KeyEvent.wRepeatCount;
        if (times > 1) {
            repeated_ = *key;
            // An event with a repeat count of 3 returns its key now and leaves 2 for the next
            // calls.
            repeats_ = WORD(times - 1);
        }
        return *key;
    }
}

}  // namespace selfdoc::windows
