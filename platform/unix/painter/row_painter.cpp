// One row of the terminal brought to show the video buffer's cells: shifted, written, erased at the end.
#include "platform/unix/painter/row_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/unix/painter/cursor_moves.h"
#include "platform/unix/painter/scroll_strategy.h"

namespace selfdoc {

namespace {

// Where the row's cells moved sideways (the screen shifted by some columns), deleting or
// inserting characters moves them on the terminal too.
void shiftCells(TerminalWriter& writer, int row, Look* shown, const Look* target) {
    const TerminalCapabilities& terminal = writer.terminal();
    if (terminal.dch == nullptr || terminal.ich == nullptr) return;
    const Shift shift = chooseShift(shown, target);
    if (shift.by == 0) return;
    // Terminals insert and delete characters only inside the scroll region.
    if (!writer.state().regionHolds(row)) writer.setRegion(0, writer.state().rows - 1);
    writer.moveCursor(row, shift.first);
    if (shift.by > 0) {
        writer.putFormatted(terminal.dch, shift.by);
        std::memmove(shown + shift.first, shown + shift.first + shift.by,
                     sizeof *shown * size_t(screenColumns - shift.first - shift.by));
        std::fill(shown + screenColumns - shift.by, shown + screenColumns, unknownLook);
    } else {
        const int count = -shift.by;
        writer.putFormatted(terminal.ich, count);
        std::memmove(shown + shift.first + count, shown + shift.first,
                     sizeof *shown * size_t(screenColumns - shift.first - count));
        std::fill(shown + shift.first, shown + shift.first + count, unknownLook);
    }
}

// Where a run of equal blanks at the end of the row goes out as one erase, in its background
// colour: the first column it erases, or screenColumns for none.
int eraseFrom(const TerminalWriter& writer, const Look* shown, const Look* target) {
    const Look last = target[screenColumns - 1];
    const TerminalCapabilities& terminal = writer.terminal();
    const bool canErase = writer.state().columns == screenColumns ? terminal.el.value != nullptr : terminal.ech != nullptr;
    if (!isBlank(last) || !canErase || !(terminal.backColourErase || backgroundOf(last) < 0)) return screenColumns;
    int tail = screenColumns;
    while (tail > 0 && target[tail - 1] == last) --tail;
    int changed = 0, firstChanged = screenColumns;
    for (int column = tail; column < screenColumns; ++column)
        if (shown[column] != last) {
            ++changed;
            firstChanged = std::min(firstChanged, column);
        }
    return changed > 4 ? firstChanged : screenColumns;
}

void eraseToEnd(TerminalWriter& writer, int row, int from, Look* shown, const Cell* cells, Look last) {
    writer.moveCursor(row, from);
    writer.setPen(writer.looks().styleOf(cells[screenColumns - 1].attribute));
    if (writer.state().columns == screenColumns)
        writer.put(writer.terminal().el);
    else
        writer.putFormatted(writer.terminal().ech, screenColumns - from);
    std::fill(shown + from, shown + screenColumns, last);
}

// A short gap of unchanged cells in the pen's colours is cheaper written than skipped:
// whether the cells from the cursor up to column can be written as they are, for fewer bytes than moveCost.
bool gapWorthWriting(const TerminalWriter& writer, int row, int column, const Cell* cells, const Look* target,
                     size_t moveCost) {
    const TerminalState& state = writer.state();
    if (!(state.cursorKnown && state.cursorRow == row && state.cursorColumn < column)) return false;
    const Pen& pen = state.pen;
    size_t gapCost = 0;
    for (int gap = state.cursorColumn; gap < column; ++gap) {
        const CellStyle& style = writer.looks().styleOf(cells[gap].attribute);
        const bool writable = isBlank(target[gap]) ? style.background == pen.background && !pen.reverse
                                                   : style == CellStyle{pen.foreground, pen.background, pen.bold, pen.reverse};
        if (!writable) return false;
        gapCost += writer.looks().glyphLength(cells[gap].character);
    }
    return gapCost <= moveCost;
}

// Takes the cursor to column, by writing the cells on the way or by a move.
void reachColumn(TerminalWriter& writer, int row, int column, Look* shown, const Cell* cells, const Look* target) {
    char move[longestCursorMove];
    const size_t moveCost = writer.moveBytes(row, column, move);
    if (gapWorthWriting(writer, row, column, cells, target, moveCost)) {
        for (int gap = writer.state().cursorColumn; gap < column; ++gap) writer.writeCell(shown, gap, cells[gap], target[gap]);
        return;
    }
    writer.emit(move, moveCost);
    TerminalState& state = writer.state();
    state.cursorRow = row;
    state.cursorColumn = column;
    state.cursorKnown = true;
}

}  // namespace

void paintRow(TerminalWriter& writer, int row, Look* shown, const Cell* cells) {
    const TerminalState& state = writer.state();
    const TerminalCapabilities& terminal = writer.terminal();
    Look target[screenColumns];
    for (int column = 0; column < screenColumns; ++column) target[column] = writer.looks().lookOf(cells[column]);
    // The last cell of the terminal's last line scrolls the screen where the margin wraps at once.
    const bool lastCellScrolls =
        terminal.autoMargin && !terminal.lateWrap && row == state.rows - 1 && state.columns == screenColumns;
    int end = lastCellScrolls ? screenColumns - 1 : screenColumns;

    if (state.columns == screenColumns) shiftCells(writer, row, shown, target);

    const int erase = eraseFrom(writer, shown, target);
    end = std::min(end, erase);
    for (int column = 0; column < end; ++column) {
        if (shown[column] == target[column]) continue;
        if (!state.cursorAt(row, column)) reachColumn(writer, row, column, shown, cells, target);
        writer.writeCell(shown, column, cells[column], target[column]);
    }
    if (erase < screenColumns) eraseToEnd(writer, row, erase, shown, cells, target[screenColumns - 1]);
}

}  // namespace selfdoc
