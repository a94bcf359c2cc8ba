// The fewest bytes that take the cursor from where the terminal has it to a cell.
#include "platform/unix/cursor_moves.h"

#include <cstring>

#include "platform/unix/terminal_output.h"

namespace selfdoc {

namespace {

// The shortest way seen so far.
class ShortestMove {
public:
    ShortestMove(char* into, size_t length) : into_(into), length_(length) {}
    void consider(const char* bytes, size_t length) {
        if (length > 0 && length < length_) {
            std::memcpy(into_, bytes, length);
            length_ = length;
        }
    }
    void consider(const FixedCapability& fixed) { consider(fixed.bytes, fixed.length); }
    void consider(const ParameterFormat& format, int first) {
        if (format.value() == nullptr || (format.leastLength() >= length_ && format.leastLength() <= longestCursorMove))
            return;
        char bytes[longestCursorMove];
        consider(bytes, format.format(first, 0, bytes, sizeof bytes));
    }
    size_t length() const { return length_; }

private:
    char* into_;
    size_t length_;
};

// Line feeds down to a later row (after a CR where the column changes), then along the row
// for a row that starts further in; 0 where that cannot be said or does not fit.
size_t lineFeedBytes(const TerminalCapabilities& terminal, const TerminalState& state, int row, int column,
                     char* into) {
    const FixedCapability& cr = terminal.cr;
    const FixedCapability& cud1 = terminal.cud1;
    if (cr.length == 0 || cud1.length == 0) return 0;
    const bool crossesNoMargin = state.regionKnown && row < state.rows &&
                                 (state.cursorRow > state.regionBottom || row <= state.regionBottom);
    const int lines = row - state.cursorRow;
    if (!crossesNoMargin || lines <= 0 || size_t(lines) * cud1.length + cr.length >= longestCursorMove) return 0;
    size_t length = 0;
    if (column != state.cursorColumn) {
        std::memcpy(into, cr.bytes, cr.length);
        length = cr.length;
    }
    for (int line = 0; line < lines; ++line, length += cud1.length) std::memcpy(into + length, cud1.bytes, cud1.length);
    if (column == state.cursorColumn || column == 0) return length;
    if (column == 1 && terminal.cuf1.length > 0) {
        std::memcpy(into + length, terminal.cuf1.bytes, terminal.cuf1.length);
        return length + terminal.cuf1.length;
    }
    const size_t along =
        terminal.cuf.value() == nullptr ? 0 : terminal.cuf.format(column, 0, into + length, longestCursorMove - length);
    return along == 0 ? 0 : length + along;
}

// The shortest ways from a known cursor.
void considerMovesFrom(ShortestMove& best, const TerminalCapabilities& terminal, const TerminalState& state, int row,
                       int column) {
    if (row == state.cursorRow) {
        if (column == 0) best.consider(terminal.cr);
        const int distance = column - state.cursorColumn;
        if (distance == 1) best.consider(terminal.cuf1);
        if (distance > 0) best.consider(terminal.cuf, distance);
        if (distance == -1) best.consider(terminal.cub1);
        if (distance < 0) best.consider(terminal.cub, -distance);
        best.consider(terminal.hpa, column);
    } else if (column == state.cursorColumn) {
        best.consider(terminal.vpa, row);
    }
    char bytes[longestCursorMove];
    best.consider(bytes, lineFeedBytes(terminal, state, row, column, bytes));
}

}  // namespace

size_t cursorMoveBytes(const TerminalCapabilities& terminal, const TerminalState& state, int row, int column,
                       char* into) {
    ShortestMove best(into, terminal.cup.format(row, column, into, longestCursorMove));
    if (state.cursorKnown) {
        considerMovesFrom(best, terminal, state, row, column);
    } else if (state.marginRow >= 0 && terminal.cr.length > 0) {
        // Waiting at the margin of its row, the cursor goes to the row's start with a CR, and on from there.
        TerminalState fromStart = state;
        fromStart.cursorKnown = true;
        fromStart.cursorRow = state.marginRow;
        fromStart.cursorColumn = 0;
        char bytes[longestCursorMove];
        std::memcpy(bytes, terminal.cr.bytes, terminal.cr.length);
        if (row == state.marginRow && column == 0) {
            best.consider(bytes, size_t(terminal.cr.length));
        } else {
            ShortestMove onward(bytes + terminal.cr.length, longestCursorMove - terminal.cr.length);
            considerMovesFrom(onward, terminal, fromStart, row, column);
            if (onward.length() < longestCursorMove - terminal.cr.length)
                best.consider(bytes, size_t(terminal.cr.length) + onward.length());
        }
    }
    return best.length();
}

}  // namespace selfdoc
