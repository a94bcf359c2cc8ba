// The console of the DOS viewer: the BIOS video and keyboard services and the DOS files, called directly.
#include "platform/dos/dos_console.h"

#include "platform/dos/service_call.h"

namespace selfdoc::dos {

namespace {

// Carries out the console's screen, key and file calls as software interrupts, packing arguments
// into registers and unpacking what comes back. Screen calls go through video, file calls and
// printString through fileCall, and waitKey calls the keyboard service itself. The classes keep no
// state of their own: the cursor belongs to the BIOS and open files to DOS. File failures travel
// as negative numbers, which describeFailure turns into words.
constexpr uint8_t videoPage = 0;

// Hands back DX alone, which is all the cursor query needs; the other callers ignore it.
uint16_t video(uint8_t function, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    ServiceRegisters r{.ax = pair(function, al), .bx = bx, .cx = cx, .dx = dx};
    callService<videoService>(r);
    return r.dx;
}

// Row in the high byte, column in the low: row 1, column 79 is 014Fh.
uint16_t position(Position at) { return pair(at.row, at.column); }

void scrollWindow(uint8_t function, uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    // The attribute goes in BH and colours the lines the scroll blanks; a line count of 0 blanks
    // the whole window.
    video(function, lines, pair(attribute, 0), position(topLeft), position(bottomRight));
}

// A DOS file call with DS:DX pointing at `data`; the handle or count in AX, or minus the
// error code on carry.
int16_t fileCall(uint16_t ax, uint16_t bx, uint16_t cx, const void* data) {
    ServiceRegisters r{.ax = ax, .bx = bx, .cx = cx, .dx = offsetOf(data)};
    callService<dosService>(r);
    // Carry with AX 0005h gives -5. Without carry, a value up to 7FFFh stays positive and so
    // distinct from an error.
    return r.carry ? int16_t(-int16_t(r.ax)) : int16_t(r.ax);
}

constexpr uint8_t diskFull = 0x27;

struct ErrorMeaning {
    uint8_t code;
    const char* words;
};

// The DOS error codes a write to a file or a device can meet.
constexpr ErrorMeaning errorMeanings[] = {
    {0x02, "file not found"},
    {0x03, "path not found"},
    {0x04, "too many open files"},
    {0x05, "access denied"},
    {0x0F, "no such drive"},
    {0x13, "disk write-protected"},
    {0x15, "drive not ready"},
    {0x1C, "printer out of paper"},
    {0x1D, "write fault"},
    {0x1F, "device failed"},
    {0x20, "file in use"},
    {diskFull, "disk full"},
    {0x53, "device not ready"},  // a critical error, failed by the viewer's handler
};

}  // namespace

void BiosScreen::setCursor(uint8_t row, uint8_t column) { video(0x02, 0, pair(videoPage, 0), 0, pair(row, column)); }

Position BiosScreen::cursor() const {
    const uint16_t dx = video(0x03, 0, pair(videoPage, 0));
    return {high(dx), low(dx)};
}

// Writes count copies from the cursor on without moving it, unlike teletype, which advances it.
void BiosScreen::writeCell(uint8_t character, uint8_t attribute, uint16_t count) {
    video(0x09, character, pair(videoPage, attribute), count);
}

void BiosScreen::teletype(uint8_t character) { video(0x0E, character, pair(videoPage, 0)); }

void BiosScreen::scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    scrollWindow(0x06, lines, attribute, topLeft, bottomRight);
}

void BiosScreen::scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    scrollWindow(0x07, lines, attribute, topLeft, bottomRight);
}

void BiosScreen::printString(const char* text) { fileCall(pair(0x09, 0), 0, 0, text); }

Key BiosKeys::waitKey() {
    ServiceRegisters r{.ax = pair(0x00, 0)};
    callService<keyboardService>(r);
    // AL holds the character and AH the scan code; keys without a character, such as the arrows,
    // give 0 in AL.
    return {low(r.ax), high(r.ax)};
}

// An existing file of that name is emptied.
int16_t DosFiles::createFile(const char* name) { return fileCall(pair(0x3C, 0), 0, 0, name); }

// Mode 2 opens for reading and writing; a missing file is an error, not created.
int16_t DosFiles::openFile(const char* name) { return fileCall(pair(0x3D, 2), 0, 0, name); }

int16_t DosFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    const int16_t written = fileCall(pair(0x40, 0), uint16_t(handle), count, bytes);
    if (written < 0) return written;
    // DOS reports a full disk as a short count without carry, so the error is made here: 300 bytes
    // written of 512 returns -27h.
    return uint16_t(written) == count ? 0 : int16_t(-diskFull);
}

int16_t DosFiles::closeFile(int16_t handle) {
    const int16_t result = fileCall(pair(0x3E, 0), uint16_t(handle), 0, nullptr);
    // AX means nothing after a successful close, so success is made 0.
    return result < 0 ? result : 0;
}

const char* DosFiles::describeFailure(int16_t failure) {
    for (const ErrorMeaning& meaning : errorMeanings)
        if (meaning.code == -failure) return meaning.words;
    return "DOS error";
}

}  // namespace selfdoc::dos
