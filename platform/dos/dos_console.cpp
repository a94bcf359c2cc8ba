// The console of the DOS viewer: the BIOS video and keyboard services, called directly.
#include "platform/dos/dos_console.h"

#include "platform/dos/service_call.h"

namespace selfdoc::dos {

namespace {

// Turns screen and keyboard operations into register sets for BIOS and DOS interrupts. The video
// methods all pass through video(), whose returned DX matters only to cursor(); printString and
// waitKey call their own services. The objects hold no state.
constexpr uint8_t videoPage = 0;

uint16_t video(uint8_t function, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    ServiceRegisters r{.ax = pair(function, al), .bx = bx, .cx = cx, .dx = dx};
    callService<videoService>(r);
    return r.dx;
}

// Row goes in the high byte: row 2, column 5 gives 0205h.
uint16_t position(Position at) { return pair(at.row, at.column); }

void scrollWindow(uint8_t function, uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    // For scrolling, BH carries the attribute of the blanked lines, not a page; a line count of 0
    // clears the window.
    video(function, lines, pair(attribute, 0), position(topLeft), position(bottomRight));
}

}  // namespace

void BiosScreen::setCursor(uint8_t row, uint8_t column) { video(0x02, 0, pair(videoPage, 0), 0, pair(row, column)); }

Position BiosScreen::cursor() const {
    const uint16_t dx = video(0x03, 0, pair(videoPage, 0));
    return {high(dx), low(dx)};
}

void BiosScreen::writeCell(uint8_t character, uint8_t attribute, uint16_t count) {
    // The BIOS leaves the cursor where it was, even for a count above 1.
    video(0x09, character, pair(videoPage, attribute), count);
}

void BiosScreen::teletype(uint8_t character) { video(0x0E, character, pair(videoPage, 0)); }

void BiosScreen::scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    scrollWindow(0x06, lines, attribute, topLeft, bottomRight);
}

void BiosScreen::scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    scrollWindow(0x07, lines, attribute, topLeft, bottomRight);
}

void BiosScreen::printString(const char* text) {
    ServiceRegisters r{.ax = pair(0x09, 0), .dx = offsetOf(text)};
    callService<dosService>(r);
}

Key BiosKeys::waitKey() {
    ServiceRegisters r{.ax = pair(0x00, 0)};
    callService<keyboardService>(r);
    // F1 gives character 0 and scan code 3Bh.
    return {low(r.ax), high(r.ax)};
}

}  // namespace selfdoc::dos
