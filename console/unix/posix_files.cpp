// The file services over POSIX: files written whole or not at all, devices, and the printer ports.
#include "console/unix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace selfdoc {

namespace {

// Opening never waits (a FIFO without a reader); writes then block as usual.
constexpr int openFlags = O_NONBLOCK | O_CLOEXEC;

void blockingWrites(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

bool writeAll(int fd, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A temporary in the directory of the file name leads to, with that file's owner and mode;
// -1 when none can be made or it cannot keep them.
int temporaryBeside(const char* name, const struct stat& file, std::string& target, std::string& temporary) {
    char* resolved = realpath(name, nullptr);
    if (resolved == nullptr) return -1;
    target = resolved;
    std::free(resolved);
    const size_t slash = target.rfind('/');
    temporary = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat made;
    const bool ownerKept = fstat(fd, &made) == 0 && made.st_uid == file.st_uid && made.st_gid == file.st_gid;
    if ((ownerKept || fchown(fd, file.st_uid, file.st_gid) == 0) && fchmod(fd, file.st_mode & 07777) == 0) return fd;
    close(fd);
    unlink(temporary.c_str());
    return -1;
}

}  // namespace

PosixFiles::~PosixFiles() {
    for (const auto& [handle, file] : open_) finish(handle, file);
}

int16_t PosixFiles::createFile(const char* name) {
    if (*name == 0) return -1;
    if (const int port = printerPortNumber(name)) return openPrinter(port);
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | openFlags, 0666);
    if (fd >= 0) return track(fd, {.kind = Kind::created, .path = name});
    if (errno != EEXIST) return -1;
    // The rights of creating over the file, with its content kept until the new one is complete.
    const int existing = open(name, O_WRONLY | O_CREAT | openFlags, 0666);
    return existing < 0 ? int16_t(-1) : openExisting(existing, name);
}

int16_t PosixFiles::openFile(const char* name) {
    if (*name == 0) return -1;
    if (const int port = printerPortNumber(name)) return openPrinter(port);
    const int fd = open(name, O_RDWR | openFlags);
    return fd < 0 ? int16_t(-1) : openExisting(fd, name);
}

int16_t PosixFiles::openExisting(int fd, const char* name) {
    blockingWrites(fd);
    struct stat file;
    if (fstat(fd, &file) != 0) {
        close(fd);
        return -1;
    }
    if (!S_ISREG(file.st_mode)) return track(fd, {.kind = Kind::device});
    // A file with further hard links is written in place, so every name sees the new content.
    if (file.st_nlink == 1) {
        std::string target, temporary;
        const int replacement = temporaryBeside(name, file, target, temporary);
        if (replacement >= 0) {
            close(fd);
            return track(replacement, {.kind = Kind::replacing, .path = target, .temporary = temporary});
        }
    }
    return track(fd, {.kind = Kind::inPlace});
}

int16_t PosixFiles::openPrinter(int port) {
    const Deadline deadline = std::chrono::steady_clock::now() + printerWait_;
    const std::optional<SpoolerJob> job = startSpoolerJob(port);
    if (!job) return -1;
    return track(job->input, {.kind = Kind::printer, .job = *job, .deadline = deadline});
}

int16_t PosixFiles::track(int fd, OpenFile file) {
    if (fd > 0x7FFF) {
        file.failed = true;
        finish(fd, file);
        return -1;
    }
    open_[int16_t(fd)] = std::move(file);
    return int16_t(fd);
}

void PosixFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    const auto found = open_.find(handle);
    if (found == open_.end()) return;
    OpenFile& file = found->second;
    // After a failed write nothing more goes out, so the output never has a hole.
    if (file.failed) return;
    const bool written =
        file.kind == Kind::printer ? writeSpoolerJob(file.job, bytes, count, file.deadline) : writeAll(handle, bytes, count);
    if (written)
        file.written += count;
    else
        file.failed = true;
}

void PosixFiles::closeFile(int16_t handle) {
    const auto found = open_.find(handle);
    if (found == open_.end()) return;
    finish(handle, found->second);
    open_.erase(found);
}

void PosixFiles::finish(int fd, const OpenFile& file) {
    switch (file.kind) {
    case Kind::created:
        if (close(fd) != 0 || file.failed) unlink(file.path.c_str());
        return;
    case Kind::replacing: {
        const bool complete = !file.failed && fsync(fd) == 0;
        if (close(fd) == 0 && complete && rename(file.temporary.c_str(), file.path.c_str()) == 0) return;
        unlink(file.temporary.c_str());
        return;
    }
    case Kind::inPlace:
        // The file holds exactly what was written; a failed write leaves it empty, not cut short.
        if (ftruncate(fd, file.failed ? 0 : off_t(file.written)) != 0) {
            // A file that cannot be cut (a /proc entry) keeps what it has.
        }
        close(fd);
        return;
    case Kind::device:
        close(fd);
        return;
    case Kind::printer:
        finishSpoolerJob(file.job, file.deadline);
        return;
    }
}

}  // namespace selfdoc
