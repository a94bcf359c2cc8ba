// The pack tool's files: reading INPUT and viewers with limits, writing OUTPUT whole or not at all.
#include "pack/cli/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "pack/cli/shown_value.h"

namespace selfdoc {

namespace {

// The temporary file being written, removed if a signal ends the tool first.
char pendingTemporary[4096];

// Runs as a signal handler, so it works from a plain array and calls unlink, which is allowed
// there. Raising the signal again under its default action makes the tool end by that signal,
// which its parent process can then see.
void removePendingAndDie(int signal) {
    if (pendingTemporary[0] != '\0') unlink(pendingTemporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The name is copied before the handlers are installed, so a handler cannot find it half written.
// The array holds at most 4095 bytes and the terminating zero; for a longer path no handler is
// installed.
void guardTemporary(const std::string& path) {
    if (path.size() >= sizeof pendingTemporary) return;
    std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, removePendingAndDie);
}

// Undoes guardTemporary in reverse: the handlers go first, then the name they read.
void releaseTemporary() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    pendingTemporary[0] = '\0';
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// Asks for one byte more than limit so that the caller can tell a full input from one too long.
// With limit 10 and 8 bytes held it wants 3, and 11 held bytes end the loop. Both end of input and
// passing the limit return true; only a read error returns false.
bool readUpTo(int fd, size_t limit, std::string& out) {
    char buffer[65536];
    while (out.size() <= limit) {
        const size_t want = std::min(sizeof buffer, limit + 1 - out.size());
        const ssize_t n = read(fd, buffer, want);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, size_t(n));
    }
    return true;
}

PackError systemError() { return PackError{std::strerror(errno)}; }

// write may take fewer bytes than it was given, so the loop goes on from where it stopped, and it
// retries when a signal interrupts it.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

Result<std::string> readInput(const std::string& path, size_t limit) {
    std::string out;
    if (path == "-") {
        if (readUpTo(0, limit, out)) return out;
        return systemError();
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return systemError();
    if (S_ISDIR(info.st_mode)) return PackError{kindOf(info.st_mode)};
    if (!S_ISREG(info.st_mode)) return PackError{std::string(kindOf(info.st_mode)) + " (use - to read standard input)"};
    // O_NONBLOCK: should the path be swapped for a FIFO after the stat, opening it cannot hang.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return systemError();
    // The descriptor is checked again because the path may name something else by now; this result
    // describes the file actually opened.
    bool ok = fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        close(fd);
        return PackError{kindOf(info.st_mode)};
    }
    if (ok) {
        // The size only saves reallocations, capped at what readUpTo can gather. The reading
        // itself decides the length, so a file that grows or shrinks meanwhile is still handled.
        out.reserve(std::min<size_t>(size_t(info.st_size), limit + 1));
        ok = readUpTo(fd, limit, out);
    }
    // Taken before close, which may change errno.
    const PackError failure = ok ? PackError{} : systemError();
    close(fd);
    if (!ok) return failure;
    return out;
}

Status writeFileWhole(const std::string& path, std::string_view bytes, unsigned mode) {
    std::string target = path;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return PackError{kindOf(info.st_mode)};
        // Through a symbolic link, replace the file it names, not the link.
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // The temporary goes in the target's own folder, since rename cannot cross file systems.
    // "out/page" gives "out/"; a name with no slash gives an empty prefix, the current folder.
    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string temporary = directory + ".selfdoc-pack.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        PackError error = systemError();
        if (errno == ENOENT || errno == ENOTDIR)
            error.message = "cannot write there: " + error.message + " (its folder must exist)";
        return error;
    }
    guardTemporary(temporary);
    // The umask can only be read by setting it, so it is set to 0 and put straight back. mkstemp
    // ignores the wanted mode and creates a file private to its owner, hence the fchmod below:
    // mode 0666 under umask 022 becomes 0644.
    const mode_t mask = umask(0);
    umask(mask);
    // Each step runs only if the one before succeeded, so errno belongs to the first failure.
    // fsync comes before the rename so that the new name is not given to contents still unwritten
    // to disk.
    bool ok = writeAll(fd, bytes) && fchmod(fd, mode_t(mode) & ~mask) == 0 && fsync(fd) == 0;
    PackError error = ok ? PackError{} : systemError();
    // close can report a write error that came late, so it counts as a failure too, but it does
    // not replace an earlier error.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = systemError();
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = systemError();
    }
    // The guard is released only after this, so a signal arriving in between still finds the name
    // to remove. After a successful rename the temporary name no longer exists.
    if (!ok) unlink(temporary.c_str());
    releaseTemporary();
    if (!ok) return error;
    return Done{};
}

Status writeStandardOutput(std::string_view bytes) {
    if (writeAll(1, bytes)) return Done{};
    return systemError();
}

// Compares device and inode rather than names, so hard links, symbolic links and different
// spellings of one path all match. An output that does not exist yet matches nothing.
bool sameFile(const std::string& input, const std::string& output) {
    struct stat first {}, second {};
    if (output == "-" || stat(output.c_str(), &second) != 0) return false;
    // Standard input redirected from the output file is that file too.
    const int read = input == "-" ? fstat(0, &first) : stat(input.c_str(), &first);
    return read == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string displayName(const std::string& path) { return path == "-" ? "<stdin>" : shownValue(path); }

}  // namespace selfdoc
