// What the terminal shows, and the fewest bytes that make it show the video buffer.
#pragma once

#include <cstdint>
#include <optional>

#include "console/video_buffer.h"
#include "platform/unix/painter/capabilities.h"
#include "platform/unix/painter/cell_looks.h"
#include "platform/unix/painter/colours.h"
#include "platform/unix/painter/glyphs.h"
#include "platform/unix/painter/output_buffer.h"
#include "platform/unix/painter/scroll_strategy.h"
#include "platform/unix/painter/shown_screen.h"
#include "platform/unix/painter/terminal_writer.h"

namespace selfdoc {

class ScreenPainter {
public:
    ScreenPainter() = default;
    // It holds its own parts by address.
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;

    // Reads the capabilities of the terminal whose type is set up.
    void setUp(TerminalOutput& out, ColourMode colours, GlyphSet glyphs);
    // The terminal's size. What it shows is then unknown: the next paint clears it first.
    void setSize(int rows, int columns);
    // The terminal may show anything and be in any mode (after a stop, say).
    void forget();
    // The terminal's own background is black: blanks on black are left to its erase, where
    // it erases only in its own colours.
    void clearBlackBlanks();

    // Sends only the cells that differ from what the terminal shows, scrolling a region
    // where rows moved by one, then places the cursor where the buffer has it (unless it is
    // about to go elsewhere).
    void paint(const VideoBuffer& video, bool placeCursor = true);
    // A cleared terminal with the text at the top, a row a line; nothing if it shows that already.
    void showNotice(const char* text);
    void moveCursor(int row, int column);
    // Normal video, the terminal's own colours and the whole screen as the scroll region.
    void finish();
    // The last paint: the rows above promptRow as the buffer has them; then, finished, the
    // cursor at the start of promptRow, erased in the terminal's own colours for the shell's prompt.
    void leave(const VideoBuffer& video, int promptRow);

private:
    std::optional<uint8_t> clearingAttribute(const VideoBuffer& video) const;
    void clearScreen(std::optional<uint8_t> attribute);
    void scrollRows(const RowScroll& scroll);
    void paintCheaperWay(const VideoBuffer& video, Rows page);
    void scrollPageIn(TerminalWriter& writer, ShownScreen& shown, const VideoBuffer& video, Rows page);
    void paintChangedRows(TerminalWriter& writer, ShownScreen& shown, const VideoBuffer& video, Rows inPlace,
                          size_t enough = SIZE_MAX);
    void paintRowAnew(TerminalWriter& writer, ShownScreen& shown, int row, const Cell* cells);

    TerminalCapabilities terminal_;
    CellLooks looks_;
    // What the terminal shows: one of two screens, the other free for a trial.
    ShownScreen screens_[2];
    ShownScreen* shown_ = &screens_[0];
    TerminalWriter writer_;
    // The two ways of painting a new page, tried before one goes out.
    TrialBytes scrolledBytes_, inPlaceBytes_;
    bool clearNeeded_ = true;
    bool noticeShown_ = false;
    bool sized_ = false;
};

}  // namespace selfdoc
