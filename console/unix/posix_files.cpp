// The file services over POSIX: create, open for reading and writing, write, close.
#include "console/unix/posix_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace selfdoc {

namespace {

int16_t asHandle(int fd) {
    if (fd < 0) return -1;
    if (fd > 0x7FFF) {
        close(fd);
        return -1;
    }
    return int16_t(fd);
}

}  // namespace

int16_t PosixFiles::createFile(const char* name) {
    return asHandle(open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

int16_t PosixFiles::openFile(const char* name) {
    return asHandle(open(name, O_RDWR | O_CLOEXEC));
}

void PosixFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(handle, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

void PosixFiles::closeFile(int16_t handle) {
    close(handle);
}

}  // namespace selfdoc
