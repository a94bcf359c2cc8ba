// The modes the viewer turns on for its run: the alternate screen with the wheel as arrow keys,
// and the keyboard protocol that sends Esc as a sequence of its own; and the questions that find them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace selfdoc {

class TerminalModes {
public:
    // Reads the terminal type set up: whether it has an alternate screen.
    void setUp();
    bool alternateScreen() const { return alternate_; }

    // The modes on, at start and after a stop: the alternate screen with alternate scroll, and
    // the keyboard protocol once the terminal said it has it. Empty without an alternate screen.
    std::string_view enter() const { return {enter_, enterLength_}; }
    // The modes off, in the reverse order: the keyboard protocol on the screen it was turned on in.
    std::string_view leave() const { return {leave_, leaveLength_}; }
    // The questions asked once at start, answered (or not) among the keys: the keyboard
    // protocol's flags and the default background colour.
    std::string_view questions() const;
    // The terminal answered the keyboard protocol's question: the bytes that turn it on now.
    std::string_view keyboardProtocolAnswered();

private:
    void compose();

    bool alternate_ = false;
    bool keyboardProtocol_ = false;
    char enterScreen_[32] = {}, leaveScreen_[32] = {};
    char enter_[48] = {}, leave_[48] = {};
    uint8_t enterLength_ = 0, leaveLength_ = 0;
};

}  // namespace selfdoc
