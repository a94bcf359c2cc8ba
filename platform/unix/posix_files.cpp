// The file services over POSIX: files written whole or not at all, devices, and the printer ports.
#include "platform/unix/posix_files.h"
#include "platform/unix/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace selfdoc {

namespace {

// Opening never waits (a FIFO without a reader); writes then block as usual.
constexpr int openFlags = O_NONBLOCK | O_CLOEXEC;

void blockingWrites(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// The failure code of the errno a system call left.
int16_t lastFailure() { return int16_t(-(errno > 0 && errno < 0x7000 ? errno : EIO)); }

// Copies text into a buffer of size bytes; false (and nothing copied) when it does not fit.
bool copyText(char* into, size_t size, const char* text) {
    const size_t length = std::strlen(text);
    if (length >= size) return false;
    std::memcpy(into, text, length + 1);
    return true;
}

// The working directory into out; the C library's getcwd is passed by where the system call is
// at hand, as it brings malloc into a static viewer.
bool workingDirectory(char* out, size_t size) {
#ifdef SYS_getcwd
    return syscall(SYS_getcwd, out, size) > 0 && out[0] == '/';
#else
    return getcwd(out, size) != nullptr;
#endif
}

// The name resolved as realpath does it (absolute, without ".", ".." or links to follow), for
// the same reason; false when a part of it is missing or the result does not fit.
bool resolvePath(const char* name, char (&out)[PATH_MAX]) {
    if (*name == '\0') {
        errno = ENOENT;
        return false;
    }
    // What is left to resolve, with the ends of links read on the way put in front of it.
    char pending[PATH_MAX];
    if (!copyText(pending, sizeof pending, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    size_t length = 0;  // of out, which holds no trailing slash: empty is the root
    if (pending[0] != '/') {
        if (!workingDirectory(out, sizeof out)) return false;
        length = std::strlen(out);
        if (length == 1) length = 0;
    }
    int links = 0;
    const char* at = pending;
    for (;;) {
        while (*at == '/') ++at;
        if (*at == '\0') break;
        const char* end = std::strchr(at, '/');
        if (end == nullptr) end = at + std::strlen(at);
        const size_t part = size_t(end - at);
        if (part == 1 && at[0] == '.') {
            at = end;
            continue;
        }
        if (part == 2 && at[0] == '.' && at[1] == '.') {
            while (length > 0 && out[length - 1] != '/') --length;
            if (length > 0) --length;
            at = end;
            continue;
        }
        if (length + 1 + part >= sizeof out) {
            errno = ENAMETOOLONG;
            return false;
        }
        const size_t before = length;
        out[length++] = '/';
        std::memcpy(out + length, at, part);
        length += part;
        out[length] = '\0';
        struct stat found;
        if (lstat(out, &found) != 0) return false;
        if (S_ISLNK(found.st_mode)) {
            if (++links > 40) {
                errno = ELOOP;
                return false;
            }
            char link[PATH_MAX];
            const ssize_t read = readlink(out, link, sizeof link);
            if (read < 0) return false;
            const size_t rest = std::strlen(end);
            if (read == 0 || size_t(read) + rest >= sizeof pending) {
                errno = read == 0 ? ENOENT : ENAMETOOLONG;
                return false;
            }
            std::memmove(pending + read, end, rest + 1);
            std::memcpy(pending, link, size_t(read));
            at = pending;
            length = link[0] == '/' ? 0 : before;
            continue;
        }
        if (*end == '/' && !S_ISDIR(found.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        at = end;
    }
    if (length == 0) out[length++] = '/';
    out[length] = '\0';
    return true;
}

// A temporary in the directory of the file name leads to, with that file's owner and mode;
// -1 when none can be made or it cannot keep them. target gets the file's full name.
int temporaryBeside(const char* name, const struct stat& file, char (&target)[PATH_MAX],
                    char (&temporary)[PATH_MAX + 16]) {
    if (!resolvePath(name, target)) return -1;
    const char* slash = std::strrchr(target, '/');
    const size_t directory = slash == nullptr ? 0 : size_t(slash - target) + 1;
    const size_t length = std::strlen(target);
    if (length + 9 > sizeof temporary) return -1;
    std::memcpy(temporary, target, directory);
    temporary[directory] = '.';
    std::memcpy(temporary + directory + 1, target + directory, length - directory);
    std::memcpy(temporary + length + 1, ".XXXXXX", 8);
    const int fd = mkostemp(temporary, O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat made;
    const bool ownerKept = fstat(fd, &made) == 0 && made.st_uid == file.st_uid && made.st_gid == file.st_gid;
    if ((ownerKept || fchown(fd, file.st_uid, file.st_gid) == 0) && fchmod(fd, file.st_mode & 07777) == 0) return fd;
    close(fd);
    unlink(temporary);
    return -1;
}

}  // namespace

// The new content takes the file's place once it is on disk: sync, close and rename, the
// failure of the first step that fails.
int16_t PosixFiles::completeReplacement(const OpenFile& file) {
    if (fsync(file.fd) != 0) {
        const int16_t failure = lastFailure();
        close(file.fd);
        return failure;
    }
    if (close(file.fd) != 0) return lastFailure();
    return rename(file.temporary, file.path) == 0 ? 0 : lastFailure();
}

PosixFiles::~PosixFiles() {
    for (const OpenFile& file : open_)
        if (file.fd >= 0) finish(file);
}

int16_t PosixFiles::createFile(const char* name) {
    if (*name == 0) return -ENOENT;
    if (std::strlen(name) >= PATH_MAX) return -ENAMETOOLONG;
    if (const int port = printerPortNumber(name)) return openPrinter(port);
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | openFlags, 0666);
    if (fd >= 0) return track(fd, Kind::created, name);
    if (errno != EEXIST) return lastFailure();
    // The rights of creating over the file, with its content kept until the new one is complete.
    const int existing = open(name, O_WRONLY | O_CREAT | openFlags, 0666);
    return existing < 0 ? lastFailure() : openExisting(existing, name);
}

int16_t PosixFiles::openFile(const char* name) {
    if (*name == 0) return -ENOENT;
    if (const int port = printerPortNumber(name)) return openPrinter(port);
    const int fd = open(name, O_RDWR | openFlags);
    return fd < 0 ? lastFailure() : openExisting(fd, name);
}

int16_t PosixFiles::openExisting(int fd, const char* name) {
    blockingWrites(fd);
    struct stat file;
    if (fstat(fd, &file) != 0) {
        const int16_t failure = lastFailure();
        close(fd);
        return failure;
    }
    if (!S_ISREG(file.st_mode)) return track(fd, Kind::device);
    // A file with further hard links is written in place, so every name sees the new content.
    if (file.st_nlink == 1) {
        char target[PATH_MAX], temporary[PATH_MAX + 16];
        const int replacement = temporaryBeside(name, file, target, temporary);
        if (replacement >= 0) {
            close(fd);
            return track(replacement, Kind::replacing, target, temporary);
        }
    }
    return track(fd, Kind::inPlace);
}

int16_t PosixFiles::openPrinter(int port) {
    const Deadline deadline = monotonicMilliseconds() + printerWait_;
    const std::optional<SpoolerJob> job = startSpoolerJob(port, printerProblem_);
    if (!job) return printerFailure;
    return track(job->input, Kind::printer, "", "", *job, deadline);
}

int16_t PosixFiles::track(int fd, Kind kind, const char* path, const char* temporary, SpoolerJob job,
                          Deadline deadline) {
    OpenFile* slot = nullptr;
    for (OpenFile& file : open_)
        if (file.fd < 0) {
            slot = &file;
            break;
        }
    // Where it cannot be kept, the file is given up as a failed one.
    OpenFile lost;
    OpenFile& file = slot != nullptr && fd <= 0x7FFF ? *slot : lost;
    file.fd = fd;
    file.kind = kind;
    file.job = job;
    file.deadline = deadline;
    file.written = 0;
    file.failed = false;
    const bool named = copyText(file.path, sizeof file.path, path) &&
                       copyText(file.temporary, sizeof file.temporary, temporary);
    if (&file == &lost || !named) {
        file.failed = true;
        finish(file);
        file.fd = -1;
        return &file == &lost ? int16_t(-EMFILE) : int16_t(-ENAMETOOLONG);
    }
    return int16_t(fd);
}

PosixFiles::OpenFile* PosixFiles::find(int16_t handle) {
    if (handle < 0) return nullptr;
    for (OpenFile& file : open_)
        if (file.fd == handle) return &file;
    return nullptr;
}

int16_t PosixFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    OpenFile* found = find(handle);
    if (found == nullptr) return -EBADF;
    OpenFile& file = *found;
    // After a failed write nothing more goes out, so the output never has a hole.
    if (file.failed) return -EIO;
    errno = 0;
    const bool written =
        file.kind == Kind::printer ? writeSpoolerJob(file.job, bytes, count, file.deadline) : writeAll(file.fd, bytes, count);
    if (written) {
        file.written += count;
        return 0;
    }
    // A short write with no error of its own is a full disk.
    if (errno == 0) errno = ENOSPC;
    file.failed = true;
    return lastFailure();
}

int16_t PosixFiles::closeFile(int16_t handle) {
    OpenFile* file = find(handle);
    if (file == nullptr) return -EBADF;
    const int16_t result = finish(*file);
    file->fd = -1;
    return result;
}

const char* PosixFiles::describeFailure(int16_t failure) {
    if (failure == printerFailure) return printerProblem_.data();
    return std::strerror(-failure);
}

// Closes the file, completing it; a failure of the close itself or of what completes the file.
// A failed write was told already: the file it leaves behind is removed or emptied.
int16_t PosixFiles::finish(const OpenFile& file) {
    const int fd = file.fd;
    switch (file.kind) {
    case Kind::created: {
        const int16_t closed = close(fd) == 0 ? 0 : lastFailure();
        if (closed < 0 || file.failed) unlink(file.path);
        return closed;
    }
    case Kind::replacing: {
        if (file.failed) {
            close(fd);
            unlink(file.temporary);
            return 0;
        }
        const int16_t result = completeReplacement(file);
        if (result < 0) unlink(file.temporary);
        return result;
    }
    case Kind::inPlace:
        // The file holds exactly what was written; a failed write leaves it empty, not cut short.
        if (ftruncate(fd, file.failed ? 0 : off_t(file.written)) != 0) {
            // A file that cannot be cut (a /proc entry) keeps what it has.
        }
        return close(fd) == 0 ? 0 : lastFailure();
    case Kind::device:
        return close(fd) == 0 ? 0 : lastFailure();
    case Kind::printer:
        return finishSpoolerJob(file.job, file.deadline, printerProblem_) ? 0 : printerFailure;
    }
    return 0;
}

}  // namespace selfdoc
