// How a cell's attribute byte is shown on a terminal with 16 or more colours, with 8, or with none.
#pragma once

#include <cstdint>

namespace selfdoc {

enum class ColourMode : uint8_t { sixteen, eight, none };

// The look of one attribute: ANSI palette colours (-1 where the terminal's own is kept), and
// the video attributes that stand in for colours the terminal cannot show.
struct CellStyle {
    int16_t foreground;
    int16_t background;
    bool bold;
    bool reverse;

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// CGA colour c as an ANSI palette index: the red and blue bits change places (CGA blue 1 is
// ANSI 4, brown 6 is ANSI 3), intensity stays bit 3.
uint8_t ansiColourFor(uint8_t cgaColour);

// Background in the high nibble, foreground in the low nibble. Bright backgrounds are
// colours, never blinking.
CellStyle styleFor(uint8_t attribute, ColourMode mode);

// noColour: the user asked for none (NO_COLOR set and not empty).
ColourMode colourModeFor(bool hasColours, int colours, bool noColour);

}  // namespace selfdoc
