// Bytes to the terminal, each keeping the terminal's state up to date; on a trial, only counted.
#include "platform/unix/terminal_writer.h"

#include <cstring>

#include "platform/unix/cursor_moves.h"

namespace selfdoc {

void TerminalWriter::setUp(TerminalOutput& out, const TerminalCapabilities& terminal, const CellLooks& looks) {
    out_ = &out;
    terminal_ = &terminal;
    looks_ = &looks;
}

// The copy starts from the current pen, cursor and region state, so what it counts is the cost
// from here on. It still points at the same output and tables; with counting_ set, emit() and
// put() add to counted_ and send nothing.
TerminalWriter TerminalWriter::trial() const {
    TerminalWriter copy = *this;
    copy.counting_ = true;
    copy.counted_ = 0;
    return copy;
}

void TerminalWriter::emit(const char* bytes, size_t count) {
    if (counting_)
        counted_ += count;
    else
        out_->put(bytes, count);
}

void TerminalWriter::emit(char byte) {
    if (counting_)
        ++counted_;
    else
        out_->put(byte);
}

void TerminalWriter::put(const FixedCapability& fixed) {
    if (fixed.length > 0) {
        emit(fixed.bytes, fixed.length);
    } else if (counting_) {
        // Formatted into a local buffer just to learn the length, since putCapability() writes
        // straight to the output and would bypass the count.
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

// The colour reset goes out only when the pen is unknown or holds a colour: after foreground 7
// both sgr0 and op are sent, after a known pen with both colours at -1 only sgr0.
void TerminalWriter::resetPen() {
    put(terminal_->sgr0);
    if (terminal_->colours && (!state_.penKnown || state_.pen.foreground >= 0 || state_.pen.background >= 0))
        put(terminal_->op);
    state_.pen = Pen{};
    state_.penKnown = true;
    state_.penKey = styleKeyOf(CellStyle{-1, -1, false, false});
}

// Sends only the differences between pen and style, in an order that matters: sgr0 comes first
// because it clears everything, and the steps below then send again what the style still needs.
// From bold and reverse to reverse alone, that is sgr0, then rev.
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
    // op drops both colours at once, so it must precede setaf and setab. Going from foreground 7
    // on background 1 to foreground 7 on the default (-1), op sets both to -1 and setaf 7 is sent
    // again.
    if ((style.foreground < 0 && pen.foreground >= 0) || (style.background < 0 && pen.background >= 0)) {
        put(terminal_->op);
        pen.foreground = pen.background = -1;
    }
    if (style.foreground >= 0 && style.foreground != pen.foreground) {
        const char* bytes = terminal_->setaf[style.foreground & 15];
        emit(bytes, std::strlen(bytes));
        pen.foreground = style.foreground;
    }
    if (style.background >= 0 && style.background != pen.background) {
        const char* bytes = terminal_->setab[style.background & 15];
        emit(bytes, std::strlen(bytes));
        pen.background = style.background;
    }
    // writeCell() compares this key to skip setPen() for a run of cells in one style, so it must
    // change together with the pen.
    state_.penKey = styleKeyOf(style);
}

void TerminalWriter::setRegion(int top, int bottom) {
    if (terminal_->csr == nullptr || (state_.regionKnown && state_.regionTop == top && state_.regionBottom == bottom))
        return;
    putFormatted(terminal_->csr, top, bottom);
    state_.regionTop = top;
    state_.regionBottom = bottom;
    state_.regionKnown = true;
    state_.cursorKnown = false;  // setting the region homes the cursor on many terminals
}

size_t TerminalWriter::moveBytes(int row, int column, char* into) const {
    return cursorMoveBytes(*terminal_, state_, row, column, into);
}

void TerminalWriter::moveCursor(int row, int column) {
    // The move is worked out from the state as it stands, so the new position is recorded only
    // after the bytes are made.
    if (state_.cursorAt(row, column)) return;
    char bytes[longestCursorMove];
    emit(bytes, moveBytes(row, column, bytes));
    state_.cursorRow = row;
    state_.cursorColumn = column;
    state_.cursorKnown = true;
}

// The cursor must already stand at this column, as nothing here moves it. A glyph may take several
// bytes but counts as one column.
void TerminalWriter::writeCell(Look* shown, int column, Cell cell, Look look) {
    if (!state_.penKnown || looks_->styleKeyOf(cell.attribute) != state_.penKey) setPen(looks_->styleOf(cell.attribute));
    for (uint8_t k = 0; k < looks_->glyphLength(cell.character); ++k) emit(looks_->glyphText(cell.character)[k]);
    shown[column] = look;
    state_.cursorColumn = column + 1;
    // Past the last column the cursor waits at the margin (or has wrapped): place it anew.
    if (state_.cursorColumn >= state_.columns) state_.cursorKnown = false;
}

}  // namespace selfdoc
