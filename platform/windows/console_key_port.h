// The key wait on a Windows console: present the screen, then read one key as the BIOS gives it.
#pragma once

#include <windows.h>

#include "console/console.h"
#include "console/video_buffer.h"
#include "platform/windows/console_window.h"

namespace selfdoc::windows {

class ConsoleKeyPort final : public KeyPort {
public:
    ConsoleKeyPort(ConsoleWindow& window, const VideoBuffer& video) : window_(window), video_(video) {}
    ~ConsoleKeyPort();
    ConsoleKeyPort(const ConsoleKeyPort&) = delete;
    ConsoleKeyPort& operator=(const ConsoleKeyPort&) = delete;

    // Takes the console's input: keys as events, Ctrl+C among them; nullptr, or why it cannot.
    const char* open();

    // While the window is too small for the screen only Esc gets through, so the user can
    // still leave; other keys are dropped.
    Key waitKey() override;

private:
    HANDLE input_ = INVALID_HANDLE_VALUE;
    DWORD userMode_ = 0;
    bool modeSet_ = false;
    ConsoleWindow& window_;
    const VideoBuffer& video_;
    Key repeated_{0, 0};
    WORD repeats_ = 0;  // further presses of repeated_ still to deliver
};

}  // namespace selfdoc::windows
