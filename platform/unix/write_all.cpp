// Writing a whole buffer to a descriptor, through short writes and interruptions.
#include "platform/unix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace selfdoc {

bool writeAll(int fd, const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(fd, next, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a full disk, or a terminal that has gone, takes nothing more
        next += n;
        count -= size_t(n);
    }
    return true;
}

}  // namespace selfdoc
