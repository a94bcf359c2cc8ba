// Bytes to the terminal, each keeping the terminal's state up to date; on a trial, only counted.
#pragma once

#include <cstddef>

#include "console/video_buffer.h"
#include "platform/unix/cell_looks.h"
#include "platform/unix/terminal_capabilities.h"
#include "platform/unix/terminal_output.h"
#include "platform/unix/terminal_state.h"

namespace selfdoc {

// Small enough to copy: a copy that counts tries a way of painting without sending it.
class TerminalWriter {
public:
    void setUp(TerminalOutput& out, const TerminalCapabilities& terminal, const CellLooks& looks);

    // A copy that only counts the bytes it would send.
    TerminalWriter trial() const;
    bool counting() const { return counting_; }
    size_t counted() const { return counted_; }

    const TerminalCapabilities& terminal() const { return *terminal_; }
    const CellLooks& looks() const { return *looks_; }
    TerminalState& state() { return state_; }
    const TerminalState& state() const { return state_; }

    void emit(const char* bytes, size_t count);
    void emit(char byte);
    void put(const FixedCapability& fixed);
    void putFormatted(const char* value, int first, int second = 0);
    void flush();

    // Normal video in the terminal's own colours.
    void resetPen();
    void setPen(const CellStyle& style);
    void setRegion(int top, int bottom);
    // The bytes of a move to the cell (at most longestCursorMove), without making it.
    size_t moveBytes(int row, int column, char* into) const;
    void moveCursor(int row, int column);
    // Writes the cell where the cursor is, in the row whose looks are `shown`.
    void writeCell(Look* shown, int column, Cell cell, Look look);

private:
    TerminalOutput* out_ = nullptr;
    const TerminalCapabilities* terminal_ = nullptr;
    const CellLooks* looks_ = nullptr;
    TerminalState state_;
    bool counting_ = false;
    size_t counted_ = 0;
};

}  // namespace selfdoc
