// The file services over POSIX: the primitives the shared file policy writes through.
#include "platform/unix/posix_files.h"
#include "platform/unix/write_all.h"

#include <fcntl.h>
#include <signal.h>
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

// Why an existing name cannot be opened for writing, in the policy's words where the system's
// say too little (a FIFO without a reader and a socket both give ENXIO).
int16_t refusalFor(const char* name) {
    const int error = errno;
    struct stat found;
    if (error == ENXIO && stat(name, &found) == 0) {
        if (S_ISFIFO(found.st_mode)) return file_refusal::noReader;
        if (S_ISSOCK(found.st_mode)) return file_refusal::socket;
        if (S_ISBLK(found.st_mode)) return file_refusal::blockDevice;
    }
    errno = error;
    return lastFailure();
}

// Blocks for the bytes from offset on, or an errno. On Linux the system call itself: where the
// file system has no such call, the C library's posix_fallocate reads and writes a byte in
// each block instead, which fails on a file open for writing only.
int takeRoom(int fd, off_t offset, off_t length) {
#ifdef __linux__
    return fallocate(fd, 0, offset, length) == 0 ? 0 : errno;
#else
    return posix_fallocate(fd, offset, length);
#endif
}

// The room past the file's end taken by writing zeros there, for a file system that cannot
// reserve it otherwise; an errno, or 0.
int extendWithZeros(int fd, off_t from, off_t to) {
    const char zeros[512] = {};
    while (from < to) {
        const size_t part = size_t(to - from < off_t(sizeof zeros) ? to - from : off_t(sizeof zeros));
        const ssize_t n = pwrite(fd, zeros, part, from);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        from += n;
    }
    return 0;
}

}  // namespace

template <>
bool FileSystem<PosixNative>::isRunningViewer(const char* name) {
    struct stat file, self;
    return stat(name, &file) == 0 && stat("/proc/self/exe", &self) == 0 && file.st_dev == self.st_dev &&
           file.st_ino == self.st_ino;
}

template <>
int16_t FileSystem<PosixNative>::createNew(const char* name, File& file) {
    file.fd = open(name, O_WRONLY | O_CREAT | O_EXCL | openFlags, 0666);
    if (file.fd < 0) return errno == EEXIST ? file_refusal::exists : lastFailure();
    if (copyText(file.path, sizeof file.path, name)) return 0;
    ::close(file.fd);
    unlink(name);
    return -ENAMETOOLONG;
}

template <>
int16_t FileSystem<PosixNative>::openExisting(const char* name, bool creating, File& file, ExistingFile& found) {
    // Creating has the rights of creating over the file: through a link to a missing file too.
    file.fd = open(name, O_WRONLY | openFlags | (creating ? O_CREAT : 0), 0666);
    if (file.fd < 0) return refusalFor(name);
    blockingWrites(file.fd);
    struct stat st;
    // No byte of the document reaches a terminal raw, as it never does on the screen.
    const int16_t failure = fstat(file.fd, &st) != 0 ? lastFailure()
                            : S_ISBLK(st.st_mode)    ? file_refusal::blockDevice
                            : isatty(file.fd)        ? file_refusal::terminal
                                                     : 0;
    if (failure < 0) {
        ::close(file.fd);
        return failure;
    }
    // A reader that goes away is a failed write (EPIPE), never the end of the viewer.
    if (S_ISFIFO(st.st_mode)) signal(SIGPIPE, SIG_IGN);
    found.regular = S_ISREG(st.st_mode);
    found.links = uint32_t(st.st_nlink);
    return 0;
}

template <>
bool FileSystem<PosixNative>::replaceThroughTemporary(const char* name, File& file) {
    struct stat st;
    if (fstat(file.fd, &st) != 0) return false;
    const int replacement = temporaryBeside(name, st, file.path, file.temporary);
    if (replacement < 0) return false;
    ::close(file.fd);
    file.fd = replacement;
    return true;
}

template <>
int16_t FileSystem<PosixNative>::reserve(File& file, uint64_t length) {
    struct stat before;
    if (length == 0) return 0;
    if (fstat(file.fd, &before) != 0) return lastFailure();
    int error;
    while ((error = takeRoom(file.fd, 0, off_t(length))) == EINTR) {
    }
    if (error == EOPNOTSUPP || error == ENOSYS)
        error = off_t(length) > before.st_size ? extendWithZeros(file.fd, before.st_size, off_t(length)) : 0;
    if (error == 0) return 0;
    // Nothing of the old content changed: only what a failed reservation added goes again.
    struct stat after;
    if (fstat(file.fd, &after) == 0 && after.st_size != before.st_size && ftruncate(file.fd, before.st_size) != 0) {
    }
    errno = error;
    return lastFailure();
}

template <>
int16_t FileSystem<PosixNative>::write(File& file, const uint8_t* bytes, uint16_t count) {
    errno = 0;
    if (writeAll(file.fd, bytes, count)) return 0;
    // A short write with no error of its own is a full disk.
    if (errno == 0) errno = ENOSPC;
    return lastFailure();
}

template <>
void FileSystem<PosixNative>::cut(File& file, uint64_t length) {
    // A file that cannot be cut (a /proc entry) keeps what it has.
    if (ftruncate(file.fd, off_t(length)) != 0) {
    }
}

template <>
int16_t FileSystem<PosixNative>::close(File& file) { return ::close(file.fd) == 0 ? 0 : lastFailure(); }

template <>
void FileSystem<PosixNative>::removeCreated(File& file) { unlink(file.path); }

// The new content takes the file's place once it is on disk: sync, close and rename, the
// failure of the first step that fails.
template <>
int16_t FileSystem<PosixNative>::commitReplacement(File& file) {
    int16_t result = fsync(file.fd) == 0 ? 0 : lastFailure();
    const int16_t closed = close(file);
    if (result == 0) result = closed;
    if (result == 0 && rename(file.temporary, file.path) != 0) result = lastFailure();
    if (result < 0) unlink(file.temporary);
    return result;
}

template <>
void FileSystem<PosixNative>::dropReplacement(File& file) {
    ::close(file.fd);
    unlink(file.temporary);
}

template <>
int16_t FileSystem<PosixNative>::startPrinter(int port, File& file) {
    file.deadline = monotonicMilliseconds() + native.printerWait;
    const std::optional<SpoolerJob> job = startSpoolerJob(port, file.deadline, native.printerProblem);
    if (!job) return file_refusal::printer;
    file.job = *job;
    return 0;
}

template <>
int16_t FileSystem<PosixNative>::writePrinter(File& file, const uint8_t* bytes, uint16_t count) {
    errno = 0;
    if (writeSpoolerJob(file.job, bytes, count, file.deadline)) return 0;
    if (errno == 0) errno = ENOSPC;
    return lastFailure();
}

template <>
int16_t FileSystem<PosixNative>::finishPrinter(File& file, bool) {
    return finishSpoolerJob(file.job, file.deadline, native.printerProblem) ? 0 : file_refusal::printer;
}

template <>
const char* FileSystem<PosixNative>::describe(int16_t failure) {
    if (failure == file_refusal::printer) return native.printerProblem.data();
    return std::strerror(-failure);
}

template class FilePolicy<PosixNative>;

}  // namespace selfdoc
