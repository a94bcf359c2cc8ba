// Two screens compared cell for cell: the in-memory console's and a real face's.
#include "tests/support/screen_difference.h"

#include <cstdio>

#include "tests/support/screen_text.h"

namespace selfdoc::test {

namespace {

// Walks two screens row by row from the top left and describes the first unequal cell: its place,
// both cells in hex and both whole rows as text. The cursors are compared only after all cells
// have matched, so a cursor message also says that the contents agree.
std::string cell(const VideoBuffer& screen, int row, int column) {
    const Cell& c = screen.at(uint8_t(row), uint8_t(column));
    // Even two full 32-bit values would fit: 9 + 4 + 9 characters and the terminator make 23.
    char text[32];
    std::snprintf(text, sizeof text, "%02Xh in %02Xh", unsigned(c.character), unsigned(c.attribute));
    return text;
}

std::string position(Position at) { return std::to_string(at.row) + "," + std::to_string(at.column); }

}  // namespace

std::string screenDifference(const VideoBuffer& a, Position aCursor, const VideoBuffer& b, Position bCursor) {
    for (int row = 0; row < screenRows; ++row)
        for (int column = 0; column < screenColumns; ++column)
            if (!(a.at(uint8_t(row), uint8_t(column)) == b.at(uint8_t(row), uint8_t(column))))
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                       cell(a, row, column) + " against " + cell(b, row, column) + "\n  " + rowText(a, row) +
                       "\n  " + rowText(b, row);
    if (aCursor.row != bCursor.row || aCursor.column != bCursor.column)
        return "cursor " + position(aCursor) + " against " + position(bCursor);
    return "";
}

}  // namespace selfdoc::test
