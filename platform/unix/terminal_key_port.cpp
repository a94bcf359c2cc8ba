// The key wait on the terminal: present the screen, then read one key as the BIOS gives it.
#include "platform/unix/terminal_key_port.h"

#include "platform/unix/keys/key_codes.h"

namespace selfdoc {

namespace {

constexpr uint8_t escScan = 0x01;

bool isResize(const TerminalInput& input) {
    return input.kind == TerminalInput::Kind::keyCode && input.value == keyResize;
}

}  // namespace

Key TerminalKeyPort::waitKey() {
    for (;;) {
        screen_.present(video_);
        const std::optional<TerminalInput> first = screen_.readInput(true);
        if (!first) continue;
        if (isResize(*first)) {
            screen_.resized();
            continue;
        }
        const Key key = decodeKey(*first, *this);
        if (screen_.tooSmall() && key.scan != escScan) continue;
        return key;
    }
}

}  // namespace selfdoc
