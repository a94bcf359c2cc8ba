// The modes the viewer turns on for its run: the alternate screen with the wheel as arrow keys,
// and the keyboard protocol that sends Esc as a sequence of its own; and the questions that find them.
#include "platform/unix/terminal_modes.h"

#include "platform/shared/short_text.h"
#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

namespace {

// The protocol's first level: the keys that legacy bytes leave ambiguous (Esc, Alt and Ctrl
// with a key, the keypad) arrive as CSI ... u.
constexpr char keyboardProtocolOn[] = "\x1B[>1u";

bool formatted(const char* name, char (&into)[32]) {
    const size_t length = formatCapability(capability(name), 0, 0, into, sizeof into - 1);
    into[length] = '\0';
    return length > 0;
}

}  // namespace

void TerminalModes::setUp() {
    alternate_ = formatted("smcup", enterScreen_) && formatted("rmcup", leaveScreen_);
    keyboardProtocol_ = false;
    compose();
}

// Alternate scroll (1007) turns the wheel into Up and Down on the alternate screen, without
// mouse reporting, so that the terminal's own selection keeps working.
void TerminalModes::compose() {
    ShortText on(enter_, sizeof enter_), off(leave_, sizeof leave_);
    if (alternate_) {
        on.add(enterScreen_).add("\x1B[?1007h").add(keyboardProtocol_ ? keyboardProtocolOn : "");
        off.add(keyboardProtocol_ ? "\x1B[<u" : "").add("\x1B[?1007l").add(leaveScreen_);
    }
    enterLength_ = uint8_t(on.length());
    leaveLength_ = uint8_t(off.length());
}

// Asked only of terminals with an alternate screen, the emulators of the xterm family, which
// pass over what they do not know: the Linux console would print an OSC it does not know.
std::string_view TerminalModes::questions() const {
    return alternate_ ? "\x1B[?u\x1B]11;?\x07" : "";
}

std::string_view TerminalModes::keyboardProtocolAnswered() {
    if (keyboardProtocol_ || !alternate_) return {};
    keyboardProtocol_ = true;
    compose();
    return keyboardProtocolOn;
}

}  // namespace selfdoc
