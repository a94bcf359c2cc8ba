// Bytes on their way to the terminal: gathered in a buffer, sent with as few writes as possible.
#include "platform/unix/painter/output_buffer.h"
#include "platform/unix/terminfo/parameters.h"
#include "platform/unix/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace selfdoc {

void TerminalOutput::put(const char* bytes, size_t count) {
    if (count == 0) return;
    if (count > sizeof buffer_ - length_) flush();
    if (count > sizeof buffer_) {
        for (size_t k = 0; k < count; ++k) put(bytes[k]);
        return;
    }
    std::memcpy(buffer_ + length_, bytes, count);
    length_ += count;
}

void TerminalOutput::putCapability(const char* value) {
    if (value == nullptr) return;
    // As long as the longest description: a capability is part of one.
    static char bytes[32768];
    const size_t length = std::strlen(value);
    if (length > sizeof bytes) return;
    std::memcpy(bytes, value, length);
    put(bytes, removePadding(bytes, length));
}

void TerminalOutput::flush() {
    writeAll(fd_, buffer_, length_);
    length_ = 0;
}

}  // namespace selfdoc
