// The fewest bytes that take the cursor from where the terminal has it to a cell.
#pragma once

#include <cstddef>

#include "platform/unix/painter/capabilities.h"
#include "platform/unix/painter/terminal_state.h"

namespace selfdoc {

// The longest move there is.
inline constexpr size_t longestCursorMove = 32;

// The bytes (at most longestCursorMove) into `into`; returns how many. cup, or along the
// row or the column, or to the start of the next row, whichever is shortest.
size_t cursorMoveBytes(const TerminalCapabilities& terminal, const TerminalState& state, int row, int column,
                       char* into);

}  // namespace selfdoc
