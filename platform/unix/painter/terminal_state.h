// The terminal's size and its modes as the painter last set them: pen, cursor, scroll region.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace selfdoc {

struct Pen {
    int16_t foreground = -1;
    int16_t background = -1;
    bool bold = false;
    bool reverse = false;
};

struct TerminalState {
    int rows = screenRows, columns = screenColumns;

    Pen pen;
    bool penKnown = false;
    uint16_t penKey = 0;  // the pen's style as a key, while penKnown

    int cursorRow = 0, cursorColumn = 0;
    bool cursorKnown = false;
    // Where the cursor is not known: the row whose last cell it waits after, on a terminal that
    // wraps only at the next character; -1 for none.
    int marginRow = -1;

    int regionTop = 0, regionBottom = 0;
    bool regionKnown = true;

    bool cursorAt(int row, int column) const { return cursorKnown && cursorRow == row && cursorColumn == column; }
    bool regionHolds(int row) const { return regionKnown && row >= regionTop && row <= regionBottom; }
};

}  // namespace selfdoc
