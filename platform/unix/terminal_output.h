// Bytes on their way to the terminal: gathered in a buffer, sent with as few writes as possible.
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

class TerminalOutput {
public:
    void attach(int fd) { fd_ = fd; }
    void put(char byte) {
        if (length_ == sizeof buffer_) flush();
        buffer_[length_++] = byte;
    }
    void put(const char* bytes, size_t count);
    // A terminfo string, its padding marks dropped; nothing for a capability the terminal lacks.
    void putCapability(const char* value);
    void flush();

private:
    int fd_ = -1;
    size_t length_ = 0;
    char buffer_[8192];
};

// A terminfo string capability, or null where the terminal has none.
const char* capability(const char* name);
// A terminfo flag capability.
bool terminalFlag(const char* name);
// A terminfo number capability, -1 where the terminal has none.
int terminalNumber(const char* name);
// A capability with up to two parameters, padding marks dropped, into out (at most room
// bytes); returns its length, 0 for none.
size_t formatCapability(const char* value, int first, int second, char* out, size_t room);

}  // namespace selfdoc
