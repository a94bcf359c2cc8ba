// Finding a terminal type's compiled description in the places terminfo databases live.
#include "platform/unix/terminfo/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/shared/short_text.h"
#include "platform/unix/terminfo/entry.h"

namespace selfdoc {

namespace {

// Searches a list of directories for a terminal type's compiled entry and stops at the first file
// that TerminfoEntry accepts. The order is $TERMINFO, ~/.terminfo, the members of $TERMINFO_DIRS
// and then the fixed directories. A path that is too long, a file that cannot be read and a
// malformed entry all count as not found, and the search goes on. Every try reads into the
// caller's one buffer, so after a result of 0 it may hold bytes of a rejected file.
constexpr const char* systemDirectory = "/usr/share/terminfo";
// After the environment's places: where Debian, other distributions and NixOS keep theirs.
constexpr const char* builtInDirectories[] = {"/etc/terminfo", "/lib/terminfo", systemDirectory,
                                              "/usr/lib/terminfo", "/run/current-system/sw/share/terminfo"};

// The name becomes the last part of a path, so it may hold no slash, and the ban on a leading dot
// keeps out "." and "..". It also ensures the first letter that readFromDirectory uses for the
// subdirectory.
bool safeName(std::string_view term) {
    if (term.empty() || term.size() > 255 || term[0] == '.') return false;
    for (const char c : term)
        if (c == '/' || c == '\0') return false;
    return true;
}

size_t readWhole(const char* path, unsigned char* buffer, size_t room) {
    // Without blocking: a FIFO in a database must not hang the viewer before it starts.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat status {};
    size_t length = 0;
    // Opening can succeed for a directory or a device, so the kind is checked on the open
    // descriptor before reading.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // A read may return less than was asked for, so it is repeated until the end of the file,
        // an error or a full buffer.
        while (length < room) {
            const ssize_t n = ::read(fd, buffer + length, room - length);
            if (n <= 0) break;
            length += size_t(n);
        }
    }
    ::close(fd);
    // A full buffer may mean the file goes on, so it counts as a failure: a file of 4096 bytes
    // needs room for at least 4097.
    return length < room ? length : 0;
}

// dir/x/xterm, then dir/78/xterm as databases made on case-insensitive file systems have it.
size_t readFromDirectory(std::string_view directory, std::string_view term, unsigned char* buffer, size_t room) {
    if (directory.empty()) directory = systemDirectory;
    for (int form = 0; form < 2; ++form) {
        char path[1024];
        ShortText text(path, sizeof path);
        text.add(directory.data(), directory.size()).add('/');
        if (form == 0) text.add(term[0]);
        else text.addHex((unsigned char)term[0], 2);
        text.add('/').add(term.data(), term.size());
        // A path cut short could name some other file, so it is not tried.
        if (!text.whole()) continue;
        const size_t size = readWhole(path, buffer, room);
        TerminfoEntry entry;
        // The entry serves only as a check and is dropped; the caller gets bytes and has to read
        // them into an entry of its own.
        if (size > 0 && entry.read(buffer, size)) return size;
    }
    return 0;
}

}  // namespace

TerminfoPlaces terminfoPlacesFromEnvironment() {
    // These point into the environment and are not copies, so they should be used before it is
    // changed.
    return {std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")};
}

size_t readTerminfoFile(std::string_view term, const TerminfoPlaces& places, unsigned char* buffer, size_t room) {
    if (!safeName(term)) return 0;
    // An empty value is skipped here because readFromDirectory would take it for the system's
    // directory.
    if (places.terminfo != nullptr && places.terminfo[0] != '\0')
        if (const size_t size = readFromDirectory(places.terminfo, term, buffer, room); size > 0) return size;
    if (places.home != nullptr && places.home[0] != '\0') {
        char own[1024];
        if (ShortText(own, sizeof own).add(places.home).add("/.terminfo").whole())
            if (const size_t size = readFromDirectory(own, term, buffer, room); size > 0) return size;
    }
    if (places.terminfoDirs != nullptr) {
        // An empty member of the list stands for the system's directory.
        std::string_view list = places.terminfoDirs;
        // The last member has no colon after it, so the loop ends only after trying it. "a::b"
        // gives "a", an empty member and "b"; an empty list gives one empty member.
        for (;;) {
            const size_t colon = list.find(':');
            const std::string_view directory(list.data(), colon == std::string_view::npos ? list.size() : colon);
            if (const size_t size = readFromDirectory(directory, term, buffer, room); size > 0) return size;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    for (const char* directory : builtInDirectories)
        if (const size_t size = readFromDirectory(directory, term, buffer, room); size > 0) return size;
    return 0;
}

}  // namespace selfdoc
