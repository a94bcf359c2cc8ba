// Which rows to scroll and which cells to shift, so that fewer cells have to be written again.
#include "platform/unix/painter/scroll_strategy.h"

#include <algorithm>

namespace selfdoc {

namespace {

// Whether at least two of the rows differ from what is shown in place.
bool scrollGains(const ShownScreen& shown, const VideoBuffer& video, Rows rows) {
    int gain = 0;
    for (int row = rows.first; row <= rows.last && gain < 2; ++row) gain += shown.rowsMatch(video, row, row) ? 0 : 1;
    return gain >= 2;
}

RowScroll regionScroll(const ShownScreen& shown, const VideoBuffer& video, const TerminalState& state) {
    if (!state.regionKnown || state.regionBottom - state.regionTop < 2 || state.regionBottom >= screenRows) return {};
    const int count = state.regionBottom - state.regionTop;
    for (const int direction : {1, -1}) {
        const int first = direction == 1 ? state.regionTop : state.regionTop + 1;
        const Rows rows{first, first + count - 1};
        if (!shown.rowsMatch(video, first, first + direction, count)) continue;
        return scrollGains(shown, video, rows) ? RowScroll{rows, direction} : RowScroll{};
    }
    return {};
}

RowScroll bestRunScroll(const ShownScreen& shown, const VideoBuffer& video) {
    RowScroll best;
    int bestGain = 0;
    for (const int direction : {1, -1}) {  // 1: row r now shows what row r + 1 showed
        int runFirst = -1;
        for (int row = 0; row <= screenRows; ++row) {
            const int source = row + direction;
            const bool moved = row < screenRows && source >= 0 && source < screenRows && shown.rowsMatch(video, row, source);
            if (moved && runFirst < 0) runFirst = row;
            if (moved || runFirst < 0) continue;
            int gain = 0;
            for (int r = runFirst; r < row; ++r) gain += shown.rowsMatch(video, r, r) ? 0 : 1;
            if (gain > bestGain) {
                bestGain = gain;
                best = {{runFirst, row - 1}, direction};
            }
            runFirst = -1;
        }
    }
    return bestGain < 2 ? RowScroll{} : best;
}

// Mostly new: blank, or more of its cells differ from what is drawn there than stay the same
// (blanks left out), so that the rows of a page of short lines count as new too.
bool freshRow(const ShownScreen& shown, const VideoBuffer& video, const CellLooks& looks, int row) {
    if (!shown.drawn(row)) return true;
    const Cell* cells = &video.at(uint8_t(row), 0);
    const Cell* drawn = shown.cells(row);
    int changed = 0, kept = 0;
    for (int column = 0; column < screenColumns; ++column)
        if (!(cells[column] == drawn[column]))
            ++changed;
        else if (!isBlank(looks.lookOf(cells[column])))
            ++kept;
    if (changed > kept) return true;
    return std::all_of(cells, cells + screenColumns, [&](Cell cell) { return isBlank(looks.lookOf(cell)); });
}

}  // namespace

RowScroll chooseRowScroll(const ShownScreen& shown, const VideoBuffer& video, const TerminalState& state) {
    if (const RowScroll region = regionScroll(shown, video, state); region.direction != 0) return region;
    return bestRunScroll(shown, video);
}

Rows chooseNewPage(const ShownScreen& shown, const VideoBuffer& video, const CellLooks& looks) {
    int changedRows = 0;
    for (int row = 0; row < screenRows; ++row) changedRows += shown.rowsMatch(video, row, row) ? 0 : 1;
    if (changedRows <= screenRows / 2) return {};
    Rows best;
    int runFirst = -1;
    for (int row = 0; row <= screenRows; ++row) {
        const bool fresh = row < screenRows && freshRow(shown, video, looks, row);
        if (fresh && runFirst < 0) runFirst = row;
        if (fresh || runFirst < 0) continue;
        if (row - runFirst > best.count()) best = {runFirst, row - 1};
        runFirst = -1;
    }
    return best.count() > screenRows / 2 ? best : Rows{};
}

int linesToScrollIn(const ShownScreen& shown, const VideoBuffer& video, Rows page) {
    int lines = 1;
    for (; lines < page.count(); ++lines)
        if (shown.rowsMatch(video, page.first, page.first + lines, page.count() - lines)) break;
    return lines;
}

Shift chooseShift(const Look* shown, const Look* target) {
    // A row of one look throughout (one just scrolled in, or blank) holds nothing to shift.
    if (std::all_of(shown + 1, shown + screenColumns, [&](Look look) { return look == shown[0]; })) return {};
    int first = 0;
    while (first < screenColumns && shown[first] == target[first]) ++first;
    // Blanks match blanks anywhere: only text that moved along, and is not in place already, pays for a shift.
    constexpr int longestShift = 40, fewestMovedTextCells = 12;
    // The text cells not in place from each column on: no shift can move more of them.
    int misplaced[screenColumns + 1];
    misplaced[screenColumns] = 0;
    for (int column = screenColumns - 1; column >= first; --column)
        misplaced[column] = misplaced[column + 1] + (!isBlank(target[column]) && target[column] != shown[column]);
    if (first == screenColumns || misplaced[first] < fewestMovedTextCells) return {};
    int bestShift = 0, bestMoved = fewestMovedTextCells - 1;
    for (int shift = -longestShift; shift <= longestShift; ++shift) {
        if (shift == 0) continue;
        int moved = 0;
        // shift > 0: target[c] == shown[c + shift] (cells moved left); < 0: moved right.
        for (int column = first + std::max(-shift, 0); column + std::max(shift, 0) < screenColumns; ++column) {
            if (target[column] != shown[column + shift] || moved + misplaced[column] <= bestMoved) break;
            if (!isBlank(target[column]) && target[column] != shown[column]) ++moved;
        }
        if (moved > bestMoved) {
            bestMoved = moved;
            bestShift = shift;
        }
    }
    return {first, bestShift};
}

}  // namespace selfdoc
