// What the terminal shows, and the fewest bytes that make it show the video buffer.
#include "platform/unix/painter/screen_painter.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/unix/painter/row_painter.h"

namespace selfdoc {

void ScreenPainter::setUp(TerminalOutput& out, ColourMode colours, GlyphSet glyphs) {
    looks_.setUp(colours, glyphs);
    terminal_.read(colours);
    writer_.setUp(out, terminal_, looks_);
}

void ScreenPainter::setSize(int rows, int columns) {
    TerminalState& state = writer_.state();
    state.rows = rows;
    state.columns = columns;
    state.regionTop = 0;
    state.regionBottom = rows - 1;
    const bool resized = sized_;
    forget();
    // A terminal starts with the whole screen as its region; after a resize it may not.
    state.regionKnown = !resized;
    sized_ = true;
}

void ScreenPainter::forget() {
    clearNeeded_ = true;
    noticeShown_ = false;
    TerminalState& state = writer_.state();
    state.penKnown = false;
    state.cursorKnown = false;
    state.marginRow = -1;
    state.regionKnown = false;
}

// Where the terminal erases in the pen's colours (bce) that costs nothing already.
void ScreenPainter::clearBlackBlanks() {
    if (terminal_.backColourErase) return;
    looks_.clearBlackBlanks();
    screens_[0].clearBlackBlanks();
    screens_[1].clearBlackBlanks();
}

// The attribute of the blanks the screen holds most of, where clearing in its colours saves
// writing them; none where the terminal clears only in its own colours or has cells beyond the screen.
std::optional<uint8_t> ScreenPainter::clearingAttribute(const VideoBuffer& video) const {
    const TerminalState& state = writer_.state();
    if (!terminal_.backColourErase || state.rows != screenRows || state.columns != screenColumns) return std::nullopt;
    uint16_t blanks[256] = {};
    for (int row = 0; row < screenRows; ++row)
        for (int column = 0; column < screenColumns; ++column) {
            const Cell cell = video.at(uint8_t(row), uint8_t(column));
            if (cell.character == ' ') ++blanks[cell.attribute];
        }
    const uint8_t most = uint8_t(std::max_element(std::begin(blanks), std::end(blanks)) - std::begin(blanks));
    const CellStyle& style = looks_.styleOf(most);
    // The terminal erases in the pen's colours only: bold and reverse stay off on cleared cells.
    if (blanks[most] == 0 || style.bold || style.reverse || !isBlank(looks_.lookOf(Cell{' ', most}))) return std::nullopt;
    return most;
}

void ScreenPainter::clearScreen(std::optional<uint8_t> attribute) {
    TerminalState& state = writer_.state();
    writer_.setRegion(0, state.rows - 1);
    if (attribute)
        writer_.setPen(looks_.styleOf(*attribute));
    else
        writer_.resetPen();
    writer_.put(terminal_.clear);
    state.cursorRow = state.cursorColumn = 0;
    state.cursorKnown = true;
    shown_->clear(attribute ? looks_.lookOf(Cell{' ', *attribute}) : clearedLook);
    clearNeeded_ = false;
}

void ScreenPainter::moveCursor(int row, int column) { writer_.moveCursor(row, column); }

// The rows of the scroll show what the row its direction away shows now.
void ScreenPainter::scrollRows(const RowScroll& scroll) {
    const auto [first, last] = scroll.rows;
    const TerminalState& state = writer_.state();
    // The new row is blank across the whole terminal: beyond the screen it keeps the terminal's own colours.
    if (state.columns != screenColumns && terminal_.backColourErase && (!state.penKnown || state.pen.background >= 0))
        writer_.resetPen();
    if (scroll.direction == 1) {
        writer_.setRegion(first, last + 1);
        writer_.moveCursor(last + 1, 0);
        writer_.put(terminal_.ind);
        shown_->moveRows(first + 1, first, scroll.rows.count());
        shown_->openRow(last + 1, unknownLook);
    } else {
        writer_.setRegion(first - 1, last);
        writer_.moveCursor(first - 1, 0);
        writer_.put(terminal_.ri);
        shown_->moveRows(first - 1, first, scroll.rows.count());
        shown_->openRow(first - 1, unknownLook);
    }
}

void ScreenPainter::paintRowAnew(TerminalWriter& writer, ShownScreen& shown, int row, const Cell* cells) {
    paintRow(writer, row, shown.looks(row), cells);
    shown.noteDrawn(row, cells);
}

// Rows outside inPlace that differ from what is shown; a trial stops once it has kept more than enough bytes.
void ScreenPainter::paintChangedRows(TerminalWriter& writer, ShownScreen& shown, const VideoBuffer& video, Rows inPlace,
                                     size_t enough) {
    for (int row = 0; row < screenRows && writer.counted() <= enough; ++row)
        if (!inPlace.holds(row) && !shown.rowsMatch(video, row, row))
            paintRowAnew(writer, shown, row, &video.at(uint8_t(row), 0));
}

// Scrolls the rows of the page out of their region, one at a time, each new row written
// in at the bottom: the rows arrive blank, so only their text goes out. Rows of the old page
// that stay in view, further up, scroll there with it.
void ScreenPainter::scrollPageIn(TerminalWriter& writer, ShownScreen& shown, const VideoBuffer& video, Rows page) {
    const int lines = linesToScrollIn(shown, video, page);
    writer.setRegion(page.first, page.last);
    // The rows that stay in view go up once, by all the lines; each new row is then drawn where it ends up.
    shown.moveRows(page.first + lines, page.first, page.count() - lines);
    for (int row = page.last - lines + 1; row <= page.last; ++row) {
        writer.moveCursor(page.last, 0);
        // The new row arrives blank in the pen's colours where the terminal erases in them:
        // in those of the row's last cell where that is a blank it may erase with. Beyond
        // the screen the row keeps the terminal's own colours.
        const Cell last = video.at(uint8_t(row), screenColumns - 1);
        Look blank = looks_.lookOf(last);
        const TerminalState& state = writer.state();
        if (isBlank(blank) &&
            ((terminal_.backColourErase && state.columns == screenColumns) || backgroundOf(blank) < 0)) {
            writer.setPen(looks_.styleOf(last.attribute));
        } else {
            if (!state.penKnown || state.pen.background >= 0 || state.pen.reverse) writer.resetPen();
            blank = clearedLook;
        }
        writer.put(terminal_.ind);
        shown.openRow(row, blank);
        paintRow(writer, page.last, shown.looks(row), &video.at(uint8_t(row), 0));
        shown.noteDrawn(row, &video.at(uint8_t(row), 0));
    }
}

// The page scrolled in, or its rows changed in place: both ways are painted on trial, keeping
// their bytes, and those of the one with fewer go out. The way in place stops once it has lost.
void ScreenPainter::paintCheaperWay(const VideoBuffer& video, Rows page) {
    ShownScreen& scrolledScreen = shown_ == &screens_[0] ? screens_[1] : screens_[0];
    scrolledScreen = *shown_;
    TerminalWriter scrolled = writer_.trial(scrolledBytes_);
    scrollPageIn(scrolled, scrolledScreen, video, page);
    paintChangedRows(scrolled, scrolledScreen, video, page);
    // A page that takes more bytes than a trial keeps scrolled in is painted in place, unweighed.
    if (scrolled.counted() > TrialBytes::room) {
        paintChangedRows(writer_, *shown_, video, Rows{});
        return;
    }
    // Tried on the shown screen itself: where this way loses, the scrolled screen takes over.
    TerminalWriter inPlace = writer_.trial(inPlaceBytes_);
    paintChangedRows(inPlace, *shown_, video, Rows{}, scrolled.counted());
    const bool scrolledWins = scrolled.counted() < inPlace.counted();
    writer_.adopt(scrolledWins ? scrolled : inPlace);
    if (scrolledWins) shown_ = &scrolledScreen;
}

void ScreenPainter::paint(const VideoBuffer& video, bool placeCursor) {
    Rows inPlace;
    bool cleared = false;
    if (clearNeeded_ || noticeShown_) {
        noticeShown_ = false;
        clearScreen(clearingAttribute(video));
        cleared = true;
    } else if (terminal_.canScroll) {
        const RowScroll scroll = chooseRowScroll(*shown_, video, writer_.state());
        if (scroll.direction != 0) {
            scrollRows(scroll);
            inPlace = scroll.rows;
        }
    }
    const TerminalState& state = writer_.state();
    const bool pageMayScrollIn = !cleared && terminal_.canScroll && inPlace.empty() && state.columns >= screenColumns &&
                                 state.rows >= screenRows;
    const Rows page = pageMayScrollIn ? chooseNewPage(*shown_, video, looks_) : Rows{};
    // Weighing costs two trial paints: only a page that keeps rows of the old one in view is worth it.
    if (page.empty() || linesToScrollIn(*shown_, video, page) == page.count())
        paintChangedRows(writer_, *shown_, video, inPlace);
    else
        paintCheaperWay(video, page);
    const Position cursor = video.cursor();
    if (placeCursor)
        writer_.moveCursor(std::min<int>(cursor.row, screenRows - 1), std::min<int>(cursor.column, screenColumns - 1));
    writer_.flush();
}

void ScreenPainter::showNotice(const char* text) {
    if (noticeShown_) return;
    clearScreen(std::nullopt);
    TerminalState& state = writer_.state();
    // Each line of the text on a row of its own, cut to the terminal's width.
    const size_t width = size_t(std::max(state.columns - 1, 0));
    for (int row = 0;; ++row) {
        const size_t line = std::strcspn(text, "\n");
        const size_t length = std::min(line, width);
        writer_.emit(text, length);
        state.cursorRow = row;
        state.cursorColumn = int(length);
        if (text[line] == 0 || row + 1 >= state.rows) break;
        writer_.emit("\r\n", 2);
        text += line + 1;
    }
    clearNeeded_ = true;
    noticeShown_ = true;
    writer_.flush();
}

void ScreenPainter::finish() {
    TerminalState& state = writer_.state();
    if (!state.regionKnown || state.regionTop != 0 || state.regionBottom != state.rows - 1) {
        writer_.setRegion(0, state.rows - 1);
        state.regionKnown = false;
    }
    const Pen& pen = state.pen;
    if (!state.penKnown || pen.foreground >= 0 || pen.background >= 0 || pen.bold || pen.reverse) writer_.resetPen();
}

void ScreenPainter::leave(const VideoBuffer& video, int promptRow) {
    // A screen still to be drawn (the main screen after the alternate one) is cleared first,
    // so that the prompt's row is left to the erase as well.
    if ((clearNeeded_ || noticeShown_) && terminal_.el.value != nullptr && promptRow < screenRows) {
        noticeShown_ = false;
        clearScreen(clearingAttribute(video));
    }
    // Without an erase the prompt's row is painted as the others.
    const bool erasable = terminal_.el.value != nullptr && !clearNeeded_ && !noticeShown_ && promptRow < screenRows;
    if (erasable)
        paintChangedRows(writer_, *shown_, video, Rows{promptRow, screenRows - 1});
    else
        paint(video, false);
    finish();
    writer_.moveCursor(promptRow, 0);
    if (erasable) {
        const Look* looks = shown_->looks(promptRow);
        if (!std::all_of(looks, looks + screenColumns, [](Look look) { return look == clearedLook; }))
            writer_.put(terminal_.el);
        shown_->openRow(promptRow, clearedLook);
    }
    writer_.flush();
}

}  // namespace selfdoc
