// The modes the viewer turns on for its run: the alternate screen with the wheel as arrow keys,
// and the keyboard protocol that sends Esc as a sequence of its own; and the questions that find them.
#pragma once

#include <cstddef>

namespace selfdoc {

class TerminalModes {
public:
    // Reads the terminal type set up: whether it has an alternate screen.
    void setUp();
    bool alternateScreen() const { return alternate_; }

    // Each writes its bytes into `into` (at most room) and returns their length; nothing
    // without an alternate screen.
    // The modes on, at start and after a stop: the alternate screen with alternate scroll, and
    // the keyboard protocol once the terminal said it has it.
    size_t enter(char* into, size_t room) const { return bytes(true, into, room); }
    // The modes off, in the reverse order: the keyboard protocol on the screen it was turned on in.
    size_t leave(char* into, size_t room) const { return bytes(false, into, room); }
    // The questions asked once at start, answered (or not) among the keys: the keyboard
    // protocol's flags and the default background colour, then the device's attributes, which
    // every terminal of the family answers, after the others.
    size_t questions(char* into, size_t room) const;
    // The terminal answered the keyboard protocol's question: the bytes that turn it on now.
    size_t keyboardProtocolAnswered(char* into, size_t room);

private:
    size_t bytes(bool on, char* into, size_t room) const;

    bool alternate_ = false;
    bool keyboardProtocol_ = false;
};

}  // namespace selfdoc
