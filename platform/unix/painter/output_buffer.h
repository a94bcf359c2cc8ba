// Bytes on their way to the terminal: gathered in a buffer, sent with as few writes as possible.
#pragma once

#include <cstddef>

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

}  // namespace selfdoc
