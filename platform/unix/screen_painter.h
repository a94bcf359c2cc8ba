// What the terminal shows, and the fewest bytes that make it show the video buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/unix/glyphs.h"
#include "platform/unix/terminal_colours.h"
#include "platform/unix/terminal_output.h"
#include "console/video_buffer.h"

namespace selfdoc {

class ScreenPainter {
public:
    // Reads the capabilities of the terminal whose type is set up.
    void setUp(TerminalOutput& out, ColourMode colours, GlyphSet glyphs);
    // The terminal's size. What it shows is then unknown: the next paint clears it first.
    void setSize(int rows, int columns);
    // The terminal may show anything and be in any mode (after a stop, say).
    void forget();

    // Sends only the cells that differ from what the terminal shows, scrolling a region
    // where rows moved by one, then places the cursor where the buffer has it.
    void paint(const VideoBuffer& video);
    // A cleared terminal with one line of text at the top; nothing if it shows that already.
    void showNotice(const char* text);
    void moveCursor(int row, int column);
    // Normal video, the terminal's own colours and the whole screen as the scroll region.
    void finish();

private:
    // A capability without parameters, its bytes worked out once.
    struct Fixed {
        const char* value = nullptr;
        char bytes[24] = {};
        uint8_t length = 0;
    };

    struct Pen {
        int16_t foreground = -1;
        int16_t background = -1;
        bool bold = false;
        bool reverse = false;
    };

    uint32_t lookOf(Cell cell) const;
    void clearScreen();
    void resetPen();
    void setPen(const CellStyle& style);
    void setRegion(int top, int bottom);
    size_t moveBytes(int row, int column, char* into) const;
    void paintRow(int row, const Cell* cells);
    void shiftCells(int row, const uint32_t* target);
    void writeCell(int row, int column, Cell cell, uint32_t look);
    struct Rows {
        int first, last;
    };
    Rows scrollWherePossible(const VideoBuffer& video);
    int regionMovedBy(const VideoBuffer& video) const;
    bool scrollGains(const VideoBuffer& video, int first, int last) const;
    void scrollRows(int first, int last, int direction);
    void paintChangedRows(const VideoBuffer& video, Rows inPlace);
    Rows newPage(const VideoBuffer& video) const;
    void scrollPageIn(const VideoBuffer& video, Rows page);
    void emit(const char* bytes, size_t count);
    void emit(char byte);
    bool rowMatches(const VideoBuffer& video, int videoRow, int shownRow) const;
    void moveRows(int from, int to, int count);
    void putFormatted(const char* value, int first, int second = 0);
    void put(const Fixed& fixed);
    static Fixed fixed(const char* value);

    TerminalOutput* out_ = nullptr;
    struct ByteSink;
    ByteSink* into_ = nullptr;  // while set, bytes gather there instead
    ColourMode colours_ = ColourMode::none;

    // Per attribute byte and per character byte, worked out once.
    CellStyle style_[256] = {};
    uint16_t styleKey_[256] = {};
    char32_t glyph_[256] = {};
    char glyphText_[256][4] = {};
    uint8_t glyphLength_[256] = {};

    // What the terminal shows (as looks: glyph and visible style) and the cells drawn there.
    uint32_t shown_[screenRows][screenColumns] = {};
    Cell drawn_[screenRows][screenColumns] = {};
    bool rowDrawn_[screenRows] = {};
    bool clearNeeded_ = true;
    bool noticeShown_ = false;

    Pen pen_;
    bool penKnown_ = false;
    uint16_t penKey_ = 0;  // the pen's style as a key, while penKnown_
    int cursorRow_ = 0, cursorColumn_ = 0;
    bool cursorKnown_ = false;
    int regionTop_ = 0, regionBottom_ = 0;
    bool regionKnown_ = true;
    bool sized_ = false;
    int rows_ = screenRows, columns_ = screenColumns;

    const char* cup_ = nullptr;
    const char* csr_ = nullptr;
    const char* el_ = nullptr;
    const char* ech_ = nullptr;
    const char* ind_ = nullptr;
    const char* ri_ = nullptr;
    const char* sgr0_ = nullptr;
    const char* op_ = nullptr;
    const char* bold_ = nullptr;
    const char* rev_ = nullptr;
    const char* clear_ = nullptr;
    const char* cr_ = nullptr;
    const char* cuf_ = nullptr;
    const char* cub_ = nullptr;
    const char* cuf1_ = nullptr;
    const char* cub1_ = nullptr;
    const char* cud1_ = nullptr;
    Fixed fixedEl_, fixedInd_, fixedRi_, fixedSgr0_, fixedOp_, fixedBold_, fixedRev_, fixedClear_;
    Fixed fixedCr_, fixedCuf1_, fixedCub1_, fixedCud1_;
    const char* hpa_ = nullptr;
    const char* vpa_ = nullptr;
    const char* dch_ = nullptr;
    const char* ich_ = nullptr;
    char setaf_[16][24] = {};
    char setab_[16][24] = {};
    bool backColourErase_ = false;
    bool autoMargin_ = false;
    bool lateWrap_ = false;
    bool canScroll_ = false;
};

}  // namespace selfdoc
