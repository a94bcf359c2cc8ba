// The 80 x 25 text screen in memory, with the semantics of the BIOS video service.
#include "console/video_buffer.h"

#include <algorithm>

namespace selfdoc {

void VideoBuffer::setCursor(uint8_t row, uint8_t column) {
    cursor_ = {row, column};
}

void VideoBuffer::writeCell(uint8_t character, uint8_t attribute, uint16_t count) {
    // A run continues on the following rows, as on the real screen, and stops at its end.
    uint16_t index = uint16_t(cursor_.row * screenColumns + cursor_.column);
    for (uint16_t k = 0; k < count && cursor_.column < screenColumns && index < screenRows * screenColumns;
         ++k, ++index) {
        cells_[index / screenColumns][index % screenColumns] = {character, attribute};
    }
    ++revision_;
}

void VideoBuffer::newLine() {
    if (cursor_.row + 1 < screenRows) {
        ++cursor_.row;
        return;
    }
    scrollUp(1, cells_[cursor_.row][0].attribute, {0, 0}, {screenRows - 1, screenColumns - 1});
}

void VideoBuffer::teletype(uint8_t character) {
    switch (character) {
    case 0x07:  // bell: no cell
        return;
    case 0x08:
        if (cursor_.column > 0) --cursor_.column;
        return;
    case 0x0A:
        newLine();
        return;
    case 0x0D:
        cursor_.column = 0;
        return;
    default:
        break;
    }
    if (cursor_.row >= screenRows || cursor_.column >= screenColumns) return;
    cells_[cursor_.row][cursor_.column].character = character;
    ++revision_;
    if (++cursor_.column == screenColumns) {
        cursor_.column = 0;
        newLine();
    }
}

void VideoBuffer::printString(const char* text) {
    for (; *text != '$'; ++text) teletype(uint8_t(*text));
}

void VideoBuffer::clearRow(uint8_t row, uint8_t attribute, uint8_t left, uint8_t right) {
    std::fill(&cells_[row][left], &cells_[row][right] + 1, Cell{' ', attribute});
}

namespace {

// Keeps a window inside the screen, so every scroll stays within the cells.
bool clipWindow(Position& topLeft, Position& bottomRight) {
    if (bottomRight.row >= screenRows) bottomRight.row = screenRows - 1;
    if (bottomRight.column >= screenColumns) bottomRight.column = screenColumns - 1;
    return topLeft.row <= bottomRight.row && topLeft.column <= bottomRight.column;
}

}  // namespace

// Rows from..from+count-1 of the window's columns move to to..to+count-1.
void VideoBuffer::moveRows(int to, int from, int count, uint8_t left, uint8_t right) {
    if (count <= 0) return;
    const size_t width = size_t(right - left + 1);
    // Whole rows up the screen lie one after another: one move. Otherwise row by row, none
    // overlapping itself, as a C library may move an overlapping block towards higher
    // addresses a byte at a time.
    if (width == screenColumns && to < from) {
        __builtin_memmove(&cells_[to][0], &cells_[from][0], size_t(count) * sizeof cells_[0]);
        return;
    }
    const int step = to < from ? 1 : -1;
    for (int k = step == 1 ? 0 : count - 1; k >= 0 && k < count; k += step)
        __builtin_memmove(&cells_[to + k][left], &cells_[from + k][left], width * sizeof(Cell));
}

void VideoBuffer::scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    if (!clipWindow(topLeft, bottomRight)) return;
    const int height = bottomRight.row - topLeft.row + 1;
    if (lines == 0 || lines >= height) lines = uint8_t(height);
    moveRows(topLeft.row, topLeft.row + lines, height - lines, topLeft.column, bottomRight.column);
    for (int row = bottomRight.row - lines + 1; row <= bottomRight.row; ++row)
        clearRow(uint8_t(row), attribute, topLeft.column, bottomRight.column);
    ++revision_;
}

void VideoBuffer::scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) {
    if (!clipWindow(topLeft, bottomRight)) return;
    const int height = bottomRight.row - topLeft.row + 1;
    if (lines == 0 || lines >= height) lines = uint8_t(height);
    moveRows(topLeft.row + lines, topLeft.row, height - lines, topLeft.column, bottomRight.column);
    for (int row = topLeft.row; row < topLeft.row + lines; ++row)
        clearRow(uint8_t(row), attribute, topLeft.column, bottomRight.column);
    ++revision_;
}

}  // namespace selfdoc
