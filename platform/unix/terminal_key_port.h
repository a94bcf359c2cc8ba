// The key wait on the terminal: present the screen, then read one key as the BIOS gives it.
#pragma once

#include "console/console.h"
#include "console/video_buffer.h"
#include "platform/unix/keys/key_translation.h"
#include "platform/unix/terminal_screen.h"

namespace selfdoc {

class TerminalKeyPort final : public KeyPort, private InputQueue {
public:
    TerminalKeyPort(TerminalScreen& screen, const VideoBuffer& video) : screen_(screen), video_(video) {}

    // While the terminal is too small for the screen only Esc gets through, so the user
    // can still leave; other keys are dropped.
    Key waitKey() override;

private:
    std::optional<TerminalInput> takeWaiting() override { return screen_.readInput(false); }
    void putBack(TerminalInput input) override { screen_.putBack(input); }

    TerminalScreen& screen_;
    const VideoBuffer& video_;
};

}  // namespace selfdoc
