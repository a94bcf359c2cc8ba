// What the terminal shows, row by row: the look of each cell and the video cells drawn there.
#include "platform/unix/painter/shown_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace selfdoc {

namespace {

constexpr size_t rowBytes = sizeof(Cell) * screenColumns;
static_assert(rowBytes % sizeof(uint64_t) == 0);

// Compared eight bytes at a time: the scroll choice compares many rows on every key, and a C
// library's memcmp may go byte by byte.
bool sameRows(const void* a, const void* b, size_t bytes) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (size_t at = 0; at < bytes; at += sizeof(uint64_t)) {
        uint64_t x, y;
        std::memcpy(&x, left + at, sizeof x);
        std::memcpy(&y, right + at, sizeof y);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

ShownScreen& ShownScreen::operator=(const ShownScreen& other) {
    if (this != &other) std::memmove(static_cast<void*>(this), &other, sizeof *this);
    return *this;
}

void ShownScreen::clear(Look blank) {
    for (auto& row : looks_) std::fill(std::begin(row), std::end(row), blank);
    std::fill(std::begin(rowDrawn_), std::end(rowDrawn_), false);
}

void ShownScreen::noteDrawn(int row, const Cell* cells) {
    std::memcpy(cells_[row], cells, rowBytes);
    rowDrawn_[row] = true;
}

bool ShownScreen::rowsMatch(const VideoBuffer& video, int videoRow, int shownRow, int count) const {
    if (!std::all_of(&rowDrawn_[shownRow], &rowDrawn_[shownRow + count], [](bool drawn) { return drawn; }))
        return false;
    // The rows lie one after another, in the video buffer as here.
    return sameRows(&video.at(uint8_t(videoRow), 0), cells_[shownRow], rowBytes * size_t(count));
}

// Up the screen in one move; down it row by row from the last, as a C library may move an
// overlapping block towards higher addresses a byte at a time.
void ShownScreen::moveRows(int from, int to, int count) {
    if (to < from) {
        std::memmove(looks_[to], looks_[from], sizeof looks_[0] * size_t(count));
        std::memmove(cells_[to], cells_[from], sizeof cells_[0] * size_t(count));
        std::memmove(&rowDrawn_[to], &rowDrawn_[from], sizeof rowDrawn_[0] * size_t(count));
        return;
    }
    for (int k = count - 1; k >= 0; --k) {
        std::memmove(looks_[to + k], looks_[from + k], sizeof looks_[0]);
        std::memmove(cells_[to + k], cells_[from + k], sizeof cells_[0]);
        rowDrawn_[to + k] = rowDrawn_[from + k];
    }
}

void ShownScreen::openRow(int row, Look look) {
    std::fill(std::begin(looks_[row]), std::end(looks_[row]), look);
    rowDrawn_[row] = false;
}

// They look the same where the terminal's own background is black.
void ShownScreen::clearBlackBlanks() {
    for (auto& row : looks_)
        for (Look& look : row)
            if (isBlank(look) && backgroundOf(look) == 0) look = clearedLook;
}

}  // namespace selfdoc
