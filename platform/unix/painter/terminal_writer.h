// Bytes to the terminal, each keeping the terminal's state up to date; on a trial, kept back.
#pragma once

#include <cstddef>

#include "console/video_buffer.h"
#include "platform/unix/painter/capabilities.h"
#include "platform/unix/painter/cell_looks.h"
#include "platform/unix/painter/output_buffer.h"
#include "platform/unix/painter/terminal_state.h"

namespace selfdoc {

// The bytes a trial would send: how many, and the first of them, up to room.
struct TrialBytes {
    static constexpr size_t room = 8192;
    size_t count = 0;
    char bytes[room];
};

// Small enough to copy: a copy that records tries a way of painting without sending it.
class TerminalWriter {
public:
    void setUp(TerminalOutput& out, const TerminalCapabilities& terminal, const CellLooks& looks);

    // A copy that keeps the bytes it would send in record (emptied first).
    TerminalWriter trial(TrialBytes& record) const;
    // The bytes a trial would have sent so far.
    size_t counted() const { return record_ == nullptr ? 0 : record_->count; }
    // Sends the bytes of a trial that kept them all and takes the terminal's state as the trial left it.
    void adopt(const TerminalWriter& trial);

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
    void keep(const char* bytes, size_t count);

    TerminalOutput* out_ = nullptr;
    const TerminalCapabilities* terminal_ = nullptr;
    const CellLooks* looks_ = nullptr;
    TerminalState state_;
    TrialBytes* record_ = nullptr;
};

}  // namespace selfdoc
