// How a cell's attribute byte is shown on a terminal with 16 or more colours, with 8, or with none.
#include "platform/unix/painter/colours.h"

namespace selfdoc {

namespace {

constexpr uint8_t intensity = 0x08;
constexpr uint8_t lightGrey = 0x07;

}  // namespace

uint8_t ansiColourFor(uint8_t cgaColour) {
    const uint8_t c = cgaColour & 0x0F;
    return uint8_t(((c & 1) << 2 | (c & 2) | (c & 4) >> 2) + (c & intensity));
}

CellStyle styleFor(uint8_t attribute, ColourMode mode) {
    const uint8_t foreground = attribute & 0x0F;
    const uint8_t background = attribute >> 4;
    switch (mode) {
    case ColourMode::sixteen:
        return {ansiColourFor(foreground), ansiColourFor(background), false, false};
    case ColourMode::eight:
        return {ansiColourFor(foreground & lightGrey), ansiColourFor(background & lightGrey),
                (foreground & intensity) != 0, false};
    case ColourMode::none:
        break;
    }
    // Input fields (black on light grey) and other light backgrounds stand out in reverse.
    return {-1, -1, false, (background & lightGrey) == lightGrey};
}

ColourMode colourModeFor(bool hasColours, int colours, bool noColour) {
    if (noColour || !hasColours || colours < 8) return ColourMode::none;
    return colours >= 16 ? ColourMode::sixteen : ColourMode::eight;
}

}  // namespace selfdoc
