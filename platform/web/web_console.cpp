// The console of the browser viewer: keys and files through the page's script.
#include "platform/web/web_console.h"

#include "platform/web/page_imports.h"

namespace selfdoc::web {

namespace {

// Turns the viewer's file calls and key waits into calls of the page's script. A file runs through
// createFile, writeFile and closeFile in that order, and open_ holds the state between them: while
// it is set, a second createFile is refused, and without it writing and closing fail. There is one
// handle value, since one file at most is open, and failures are negative so that they cannot be
// taken for it.
constexpr int16_t fileHandle = 5;
constexpr int16_t notAFileName = -1;
constexpr int16_t fileStillOpen = -2;
constexpr int16_t notOpen = -3;
constexpr int16_t browserRefused = -4;  // the page's own failure codes are this one

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool isPrinter(const char* name) {
    const char* port = "LPT";
    // A shorter name differs at its terminator and returns there, so nothing past its end is read.
    // "lpt1" is a printer, "LPT1.TXT" is not, as its fifth character is no terminator.
    for (int k = 0; k < 3; ++k)
        if (upper(name[k]) != port[k]) return false;
    return (name[3] == '1' || name[3] == '2') && name[4] == 0;
}

// A download gets a name, never a folder: no separators, no control bytes, not "." or "..".
bool isPlainName(const char* name) {
    if (*name == 0) return false;
    bool onlyDots = true;
    for (const char* c = name; *c != 0; ++c) {
        const auto byte = uint8_t(*c);
        if (byte < 0x20 || byte == 0x7F || *c == '/' || *c == '\\' || *c == ':') return false;
        if (*c != '.') onlyDots = false;
    }
    return !onlyDots;
}

}  // namespace

Key PageKeys::waitKey() {
    const uint32_t key = pageWaitKey();
    // For 1E61h the character is 61h and the scan code 1Eh.
    return {uint8_t(key), uint8_t(key >> 8)};
}

int16_t PageFiles::createFile(const char* name) {
    if (open_) return fileStillOpen;
    const bool printer = isPrinter(name);
    if (!printer && !isPlainName(name)) return notAFileName;
    if (pageFileBegin(name, printer ? 1 : 0) < 0) return browserRefused;
    // Set only once the page has accepted the file, so a refused one does not block the next.
    open_ = true;
    return fileHandle;
}

int16_t PageFiles::openFile(const char*) { return notAFileName; }

int16_t PageFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    if (!open_ || handle != fileHandle) return notOpen;
    pageFileWrite(bytes, count);
    return 0;
}

int16_t PageFiles::closeFile(int16_t handle) {
    if (!open_ || handle != fileHandle) return notOpen;
    // Cleared before the page answers: even when it refuses the file, a new one can be created.
    open_ = false;
    return pageFileEnd() < 0 ? browserRefused : 0;
}

const char* PageFiles::describeFailure(int16_t failure) {
    switch (failure) {
    case notAFileName: return "a download takes a file name, no folder";
    case fileStillOpen: return "another file is being written";
    case notOpen: return "no file is open";
    default: return "the browser took no download";
    }
}

}  // namespace selfdoc::web
