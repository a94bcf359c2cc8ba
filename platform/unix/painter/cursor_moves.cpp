// The fewest bytes that take the cursor from where the terminal has it to a cell.
#include "platform/unix/painter/cursor_moves.h"

#include <cstring>

#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

namespace {

// The shortest way seen so far; a way whose length is told without formatting it is formatted
// only where it is the shortest, the first way not until the end.
class ShortestMove {
public:
    ShortestMove(char* into, size_t length) : into_(into), length_(length) {}
    ShortestMove(char* into, const ParameterFormat& first, int row, int column)
        : into_(into), length_(first.length(row, column, longestCursorMove)) {
        if (length_ == 0)
            length_ = first.format(row, column, into, longestCursorMove);
        else
            pending_ = {&first, row, column};
    }
    void consider(const char* bytes, size_t length) {
        if (length > 0 && length < length_) {
            std::memcpy(into_, bytes, length);
            length_ = length;
            pending_.format = nullptr;
        }
    }
    void consider(const FixedCapability& fixed) { consider(fixed.bytes, fixed.length); }
    void consider(const ParameterFormat& format, int first) {
        if (format.value() == nullptr) return;
        if (const size_t length = format.length(first, 0, longestCursorMove); length > 0) {
            if (length >= length_) return;
            format.format(first, 0, into_, longestCursorMove);
            length_ = length;
            pending_.format = nullptr;
            return;
        }
        char bytes[longestCursorMove];
        consider(bytes, format.format(first, 0, bytes, sizeof bytes));
    }
    size_t length() const { return length_; }
    // The way's bytes in place; returns their length.
    size_t finish() {
        if (pending_.format != nullptr) pending_.format->format(pending_.first, pending_.second, into_, longestCursorMove);
        return length_;
    }

private:
    struct Pending {
        const ParameterFormat* format = nullptr;
        int first = 0, second = 0;
    };

    char* into_;
    size_t length_;
    Pending pending_;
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
    ShortestMove best(into, terminal.cup, row, column);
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
    return best.finish();
}

}  // namespace selfdoc
