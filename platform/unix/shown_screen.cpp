// What the terminal shows, row by row: the look of each cell and the video cells drawn there.
#include "platform/unix/shown_screen.h"

#include <algorithm>
#include <cstring>

namespace selfdoc {

namespace {

constexpr size_t rowBytes = sizeof(Cell) * screenColumns;

}  // namespace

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
    return std::memcmp(&video.at(uint8_t(videoRow), 0), cells_[shownRow], rowBytes * size_t(count)) == 0;
}

void ShownScreen::moveRows(int from, int to, int count) {
    std::memmove(looks_[to], looks_[from], sizeof looks_[0] * size_t(count));
    std::memmove(cells_[to], cells_[from], sizeof cells_[0] * size_t(count));
    std::memmove(&rowDrawn_[to], &rowDrawn_[from], sizeof rowDrawn_[0] * size_t(count));
}

void ShownScreen::openRow(int row, Look look) {
    std::fill(std::begin(looks_[row]), std::end(looks_[row]), look);
    rowDrawn_[row] = false;
}

}  // namespace selfdoc
