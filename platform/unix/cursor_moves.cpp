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
    void consider(const char* value, int first) {
        char bytes[longestCursorMove];
        if (value != nullptr) consider(bytes, formatCapability(value, first, 0, bytes, sizeof bytes));
    }
    size_t length() const { return length_; }

private:
    char* into_;
    size_t length_;
};

// CR LF, then along the row for a row that starts further in; 0 where that cannot be said.
size_t nextRowBytes(const TerminalCapabilities& terminal, int column, char* into) {
    const FixedCapability& cr = terminal.cr;
    const FixedCapability& cud1 = terminal.cud1;
    if (cr.length == 0 || cud1.length == 0) return 0;
    std::memcpy(into, cr.bytes, cr.length);
    std::memcpy(into + cr.length, cud1.bytes, cud1.length);
    size_t length = size_t(cr.length + cud1.length);
    if (column == 1 && terminal.cuf1.length > 0) {
        std::memcpy(into + length, terminal.cuf1.bytes, terminal.cuf1.length);
        length += terminal.cuf1.length;
    } else if (column > 0) {
        const size_t along = terminal.cuf == nullptr
                                 ? 0
                                 : formatCapability(terminal.cuf, column, 0, into + length, longestCursorMove - length);
        length = along == 0 ? 0 : length + along;
    }
    return length;
}

}  // namespace

size_t cursorMoveBytes(const TerminalCapabilities& terminal, const TerminalState& state, int row, int column,
                       char* into) {
    ShortestMove best(into, formatCapability(terminal.cup, row, column, into, longestCursorMove));
    if (!state.cursorKnown) return best.length();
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
    // The start of the next row: a line feed is safe wherever it cannot scroll.
    const bool lineFeedMoves =
        state.regionKnown && state.cursorRow != state.regionBottom && state.cursorRow < state.rows - 1;
    if (row == state.cursorRow + 1 && lineFeedMoves) {
        char bytes[longestCursorMove];
        best.consider(bytes, nextRowBytes(terminal, column, bytes));
    }
    return best.length();
}

}  // namespace selfdoc
