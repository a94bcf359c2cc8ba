// A copy of the emulator's screen as shown, and the number of cells in which two copies differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace selfdoc::bench {

// One cell as the eye sees it: the glyph, the colours after reverse video, the attributes
// that show. A blank shows no foreground and no boldness, so those are left out for blanks.
struct ShownCell {
    char32_t glyph = U' ';
    uint32_t foreground = 0;  // 0xRRGGBB
    uint32_t background = 0;
    bool bold = false;
    bool underline = false;
    bool blink = false;

    bool operator==(const ShownCell&) const = default;
};

struct ScreenSnapshot {
    int rows = 0;
    int columns = 0;
    std::vector<ShownCell> cells;  // row by row

    static ScreenSnapshot of(const e2e::Terminal& terminal);
    bool operator==(const ScreenSnapshot&) const = default;
    bool empty() const { return cells.empty(); }
};

// The cells that differ: the fewest cells any terminal update between the two screens must paint.
int changedCells(const ScreenSnapshot& before, const ScreenSnapshot& after);
// The fewest cells a terminal that erases only in its own colours (its own background
// `ownBackground`) must write to go from one screen to the other: each row of `after` either
// written where it differs from a blank row in those colours (it came in by a scroll or an
// erase) or where it differs from a row of `before` that a scroll could bring there. An empty
// `before` gives the cells of a first screen.
int cellsToWriteWithoutBackColourErase(const ScreenSnapshot& before, const ScreenSnapshot& after,
                                       uint32_t ownBackground);

// The fewest bytes that draw the screen on a terminal cleared in the screen's commonest blank:
// every other cell's glyph in UTF-8, a blank of another colour one byte. Moves and colours
// come on top of it.
int glyphBytesToDraw(const ScreenSnapshot& screen);

}  // namespace selfdoc::bench
