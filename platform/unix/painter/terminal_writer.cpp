// Bytes to the terminal, each keeping the terminal's state up to date; on a trial, kept back.
#include "platform/unix/painter/terminal_writer.h"

#include <cstring>

#include "platform/unix/painter/cursor_moves.h"
#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

// Only addresses are kept, so the output, the capabilities and the looks must outlive this writer
// and its trial copies.
void TerminalWriter::setUp(TerminalOutput& out, const TerminalCapabilities& terminal, const CellLooks& looks) {
    out_ = &out;
    terminal_ = &terminal;
    looks_ = &looks;
}

// The copy starts from the present pen, cursor and region, so it counts just the bytes needed from
// here on. Its own state then moves on while this writer's stays as it was. The record is emptied
// by its count alone and must outlive the copy.
TerminalWriter TerminalWriter::trial(TrialBytes& record) const {
    TerminalWriter copy = *this;
    record.count = 0;
    copy.record_ = &record;
    return copy;
}

// Only for a trial whose count is within TrialBytes::room, as the bytes past it were never kept.
// The state is taken over together with the bytes because they leave the terminal in just that
// state.
void TerminalWriter::adopt(const TerminalWriter& trial) {
    emit(trial.record_->bytes, trial.record_->count);
    state_ = trial.state_;
}

// Past its room a trial only counts: it has lost by then.
void TerminalWriter::keep(const char* bytes, size_t count) {
    TrialBytes& record = *record_;
    // A piece that does not fit is dropped whole. The count still passes the room, so no shorter
    // piece can be kept after the gap.
    if (record.count + count <= TrialBytes::room) std::memcpy(record.bytes + record.count, bytes, count);
    record.count += count;
}

void TerminalWriter::emit(const char* bytes, size_t count) {
    if (record_ != nullptr)
        keep(bytes, count);
    else
        out_->put(bytes, count);
}

void TerminalWriter::emit(char byte) {
    if (record_ == nullptr)
        out_->put(byte);
    else if (record_->count < TrialBytes::room)
        record_->bytes[record_->count++] = byte;
    else
        ++record_->count;
}

void TerminalWriter::put(const FixedCapability& fixed) {
    if (fixed.length > 0) {
        emit(fixed.bytes, fixed.length);
    } else if (record_ != nullptr) {
        // putCapability would send to the output at once, so a trial formats the value itself to
        // have bytes to count.
        char bytes[256];
        emit(bytes, formatCapability(fixed.value, 0, 0, bytes, sizeof bytes));
    } else {
        out_->putCapability(fixed.value);
    }
}

void TerminalWriter::putFormatted(const char* value, int first, int second) {
    char bytes[64];
    emit(bytes, formatCapability(value, first, second, bytes, sizeof bytes));
}

void TerminalWriter::flush() { out_->flush(); }

void TerminalWriter::resetPen() {
    put(terminal_->sgr0);
    if (terminal_->colours && !terminal_->sgr0ResetsColours &&
        (!state_.penKnown || state_.pen.foreground >= 0 || state_.pen.background >= 0))
        put(terminal_->op);
    state_.pen = Pen{};
    state_.penKnown = true;
    // The key has to follow the pen, as writeCell compares keys alone to decide whether setPen is
    // needed.
    state_.penKey = styleKeyOf(CellStyle{-1, -1, false, false});
}

// Sends only what differs from the pen: going from 7 on 1 to 7 on 2 sends just the background.
void TerminalWriter::setPen(const CellStyle& style) {
    Pen& pen = state_.pen;
    // Bold and reverse are turned off only by turning everything off.
    if (!state_.penKnown || (pen.reverse && !style.reverse) || (pen.bold && !style.bold)) {
        put(terminal_->sgr0);
        pen = Pen{};
        state_.penKnown = true;
    }
    if (style.reverse && !pen.reverse) {
        put(terminal_->rev);
        pen.reverse = true;
    }
    if (style.bold && !pen.bold) {
        put(terminal_->bold);
        pen.bold = true;
    }
    // op drops both colours, so this comes before the comparisons below. From 7 on 1 to the
    // terminal's own foreground on 1, both become -1 and background 1 is sent again.
    if ((style.foreground < 0 && pen.foreground >= 0) || (style.background < 0 && pen.background >= 0)) {
        put(terminal_->op);
        pen.foreground = pen.background = -1;
    }
    const bool foreground = style.foreground >= 0 && style.foreground != pen.foreground;
    const bool background = style.background >= 0 && style.background != pen.background;
    // One sequence in place of two: parameters 37 and 44 give ESC[37;44m, 8 bytes where two
    // sequences take 10. Both parameters together must fit in 44 bytes of the buffer.
    if (foreground && background && terminal_->combinedColours) {
        const char* first = terminal_->setafParameters[style.foreground & 15];
        const char* second = terminal_->setabParameters[style.background & 15];
        const size_t firstLength = std::strlen(first), secondLength = std::strlen(second);
        char bytes[48] = "\x1B[";
        std::memcpy(bytes + 2, first, firstLength);
        bytes[2 + firstLength] = ';';
        std::memcpy(bytes + 3 + firstLength, second, secondLength);
        bytes[3 + firstLength + secondLength] = 'm';
        emit(bytes, 4 + firstLength + secondLength);
    } else {
        if (foreground) emit(terminal_->setaf[style.foreground & 15], std::strlen(terminal_->setaf[style.foreground & 15]));
        if (background) emit(terminal_->setab[style.background & 15], std::strlen(terminal_->setab[style.background & 15]));
    }
    if (foreground) pen.foreground = style.foreground;
    if (background) pen.background = style.background;
    state_.penKey = styleKeyOf(style);
}

// Where the region is already set this way nothing goes out and the cursor stays known. Otherwise
// the caller has to move the cursor before writing.
void TerminalWriter::setRegion(int top, int bottom) {
    if (terminal_->csr == nullptr || (state_.regionKnown && state_.regionTop == top && state_.regionBottom == bottom))
        return;
    putFormatted(terminal_->csr, top, bottom);
    state_.regionTop = top;
    state_.regionBottom = bottom;
    state_.regionKnown = true;
    state_.cursorKnown = false;  // setting the region homes the cursor on many terminals
    state_.marginRow = -1;
}

// Works out the move without sending it or changing the state. The buffer needs room for
// longestCursorMove bytes.
size_t TerminalWriter::moveBytes(int row, int column, char* into) const {
    return cursorMoveBytes(*terminal_, state_, row, column, into);
}

void TerminalWriter::moveCursor(int row, int column) {
    if (state_.cursorAt(row, column)) return;
    // Waiting after the row's last cell, the cursor shows on that cell.
    if (!state_.cursorKnown && state_.marginRow == row && column == state_.columns - 1) return;
    char bytes[longestCursorMove];
    // The move is worked out from the old position, so the state changes only afterwards.
    emit(bytes, moveBytes(row, column, bytes));
    state_.cursorRow = row;
    state_.cursorColumn = column;
    state_.cursorKnown = true;
}

// The cursor must already be at this column of the row whose looks are passed; nothing here moves
// it there.
void TerminalWriter::writeCell(Look* shown, int column, Cell cell, Look look) {
    // Keys stand for styles, so neighbouring cells whose attributes differ but share a style need
    // no pen change.
    if (!state_.penKnown || looks_->styleKeyOf(cell.attribute) != state_.penKey) setPen(looks_->styleOf(cell.attribute));
    const uint8_t length = looks_->glyphLength(cell.character);
    if (length == 1)
        emit(looks_->glyphText(cell.character)[0]);
    else
        emit(looks_->glyphText(cell.character), length);
    shown[column] = look;
    state_.cursorColumn = column + 1;
    // Past the last column the cursor waits at the margin (or has wrapped): place it anew.
    if (state_.cursorColumn >= state_.columns) {
        // With 80 columns, writing column 79 makes cursorColumn 80, which is no position to move
        // from. cursorRow still names the row just written, so it can serve as the margin's row.
        state_.cursorKnown = false;
        state_.marginRow = terminal_->lateWrap ? state_.cursorRow : -1;
    }
}

}  // namespace selfdoc
