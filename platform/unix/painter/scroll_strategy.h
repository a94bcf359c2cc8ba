// Which rows to scroll and which cells to shift, so that fewer cells have to be written again.
#pragma once

#include "console/video_buffer.h"
#include "platform/unix/painter/cell_looks.h"
#include "platform/unix/painter/shown_screen.h"
#include "platform/unix/painter/terminal_state.h"

namespace selfdoc {

struct Rows {
    int first = 0, last = -1;

    bool empty() const { return last < first; }
    bool holds(int row) const { return row >= first && row <= last; }
    int count() const { return last - first + 1; }
};

// Rows that, scrolled by one row, show what the row `direction` (+-1) away shows now.
struct RowScroll {
    Rows rows;
    int direction = 0;  // 0: no scroll gains enough
};

// The whole scroll region moved by one row (checked first, the common case), or else the
// run of rows that moved by one that leaves the most rows in place.
RowScroll chooseRowScroll(const ShownScreen& shown, const VideoBuffer& video, const TerminalState& state);

// The longest run of rows that are blank or mostly new; none unless it is most of the screen.
Rows chooseNewPage(const ShownScreen& shown, const VideoBuffer& video, const CellLooks& looks);

// How many rows to scroll the page in by: all of them, or only those below the rows of the
// old page that stay in view further up.
int linesToScrollIn(const ShownScreen& shown, const VideoBuffer& video, Rows page);

// Cells of a row that moved sideways: from column first on, the row shows what is `by`
// columns to the right (by > 0) or left (by < 0) now.
struct Shift {
    int first = 0;
    int by = 0;  // 0: no shift gains enough
};
Shift chooseShift(const Look* shown, const Look* target);

}  // namespace selfdoc
