// The modes the viewer turns on for its run: the alternate screen with the wheel as arrow keys,
// and the keyboard protocol that sends Esc as a sequence of its own; and the questions that find them.
#include "platform/unix/terminal_modes.h"

#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

namespace {

// The protocol's first level: the keys that legacy bytes leave ambiguous (Esc, Alt and Ctrl
// with a key, the keypad) arrive as CSI ... u.
constexpr char keyboardProtocolOn[] = "\x1B[>1u";

class Bytes {
public:
    Bytes(char* into, size_t room) : into_(into), room_(room) {}
    // A capability or a plain sequence, padding dropped.
    Bytes& add(const char* value) {
        length_ += formatCapability(value, 0, 0, into_ + length_, room_ - length_);
        return *this;
    }
    size_t length() const { return length_; }

private:
    char* into_;
    size_t room_;
    size_t length_ = 0;
};

}  // namespace

void TerminalModes::setUp() {
    alternate_ = capability("smcup") != nullptr && capability("rmcup") != nullptr;
    keyboardProtocol_ = false;
}

// Alternate scroll (1007) turns the wheel into Up and Down on the alternate screen, without
// mouse reporting, so that the terminal's own selection keeps working.
size_t TerminalModes::bytes(bool on, char* into, size_t room) const {
    Bytes out(into, room);
    if (!alternate_) return 0;
    if (on) return out.add(capability("smcup")).add("\x1B[?1007h").add(keyboardProtocol_ ? keyboardProtocolOn : "").length();
    return out.add(keyboardProtocol_ ? "\x1B[<u" : "").add("\x1B[?1007l").add(capability("rmcup")).length();
}

// Asked only of terminals with an alternate screen, the emulators of the xterm family, which
// pass over what they do not know: the Linux console would print an OSC it does not know.
size_t TerminalModes::questions(char* into, size_t room) const {
    return alternate_ ? Bytes(into, room).add("\x1B[?u\x1B]11;?\x07\x1B[c").length() : 0;
}

size_t TerminalModes::keyboardProtocolAnswered(char* into, size_t room) {
    if (keyboardProtocol_ || !alternate_) return 0;
    keyboardProtocol_ = true;
    return Bytes(into, room).add(keyboardProtocolOn).length();
}

}  // namespace selfdoc
