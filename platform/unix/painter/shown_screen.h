// What the terminal shows, row by row: the look of each cell and the video cells drawn there.
#pragma once

#include "console/video_buffer.h"
#include "platform/unix/painter/cell_looks.h"

namespace selfdoc {

class ShownScreen {
public:
    ShownScreen() = default;
    // Copied by the C library: where GCC copies inline for size, it goes a byte at a time.
    ShownScreen(const ShownScreen& other) { *this = other; }
    ShownScreen& operator=(const ShownScreen& other);

    // A cleared terminal: every cell the blank (by default in the terminal's own colours), no row drawn.
    void clear(Look blank = clearedLook);

    Look* looks(int row) { return looks_[row]; }
    const Look* looks(int row) const { return looks_[row]; }
    // The video cells last drawn in the row, while drawn(row).
    const Cell* cells(int row) const { return cells_[row]; }
    bool drawn(int row) const { return rowDrawn_[row]; }
    // The row now shows these video cells.
    void noteDrawn(int row, const Cell* cells);

    // Whether count rows from shownRow show the video buffer's rows from videoRow.
    bool rowsMatch(const VideoBuffer& video, int videoRow, int shownRow, int count = 1) const;

    // Rows from..from+count-1 now appear at to..to+count-1 (the terminal scrolled them).
    void moveRows(int from, int to, int count);
    // A row the terminal scrolled in: every cell the look, nothing drawn.
    void openRow(int row, Look look);
    // Blanks on black are taken for blanks in the terminal's own colours from now on.
    void clearBlackBlanks();

private:
    Look looks_[screenRows][screenColumns] = {};
    Cell cells_[screenRows][screenColumns] = {};
    bool rowDrawn_[screenRows] = {};
};

}  // namespace selfdoc
