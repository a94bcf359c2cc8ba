// What the terminal shows, and the fewest bytes that make it show the video buffer.
#include "platform/unix/screen_painter.h"

#include <algorithm>
#include <cstring>

namespace selfdoc {

namespace {

// A look: the glyph in the high bits, then reverse, bold, background + 1, foreground + 1.
constexpr uint16_t reverseBit = 1 << 11;
constexpr uint16_t boldBit = 1 << 10;
constexpr uint16_t backgroundBits = 31 << 5;
constexpr uint32_t unknownLook = 0xFFFFFFFF;
constexpr uint32_t clearedLook = uint32_t(U' ') << 12;  // a blank in the terminal's own colours
constexpr size_t rowBytes = sizeof(Cell) * screenColumns;

uint16_t keyOf(const CellStyle& style) {
    return uint16_t((style.foreground + 1) | (style.background + 1) << 5 | (style.bold ? boldBit : 0) |
                    (style.reverse ? reverseBit : 0));
}

bool isBlank(uint32_t look) { return look >> 12 == U' ' && (look & reverseBit) == 0; }
int16_t backgroundOf(uint32_t look) { return int16_t(((look & backgroundBits) >> 5)) - 1; }

size_t encodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | c >> 6);
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | c >> 12);
    out[1] = char(0x80 | (c >> 6 & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace

void ScreenPainter::setUp(TerminalOutput& out, ColourMode colours, GlyphSet glyphs) {
    out_ = &out;
    colours_ = colours;
    for (int byte = 0; byte < 256; ++byte) {
        style_[byte] = styleFor(uint8_t(byte), colours);
        styleKey_[byte] = keyOf(style_[byte]);
        glyph_[byte] = glyphFor(uint8_t(byte), glyphs);
        glyphLength_[byte] = uint8_t(encodeUtf8(glyph_[byte], glyphText_[byte]));
    }
    cup_ = capability("cup");
    csr_ = capability("csr");
    el_ = capability("el");
    ech_ = capability("ech");
    ind_ = capability("ind");
    ri_ = capability("ri");
    sgr0_ = capability("sgr0");
    op_ = capability("op");
    bold_ = capability("bold");
    rev_ = capability("rev");
    clear_ = capability("clear");
    cr_ = capability("cr");
    cuf_ = capability("cuf");
    cub_ = capability("cub");
    cuf1_ = capability("cuf1");
    cub1_ = capability("cub1");
    cud1_ = capability("cud1");
    hpa_ = capability("hpa");
    vpa_ = capability("vpa");
    dch_ = capability("dch");
    ich_ = capability("ich");
    fixedEl_ = fixed(el_);
    fixedInd_ = fixed(ind_);
    fixedRi_ = fixed(ri_);
    fixedSgr0_ = fixed(sgr0_);
    fixedOp_ = fixed(op_);
    fixedBold_ = fixed(bold_);
    fixedRev_ = fixed(rev_);
    fixedClear_ = fixed(clear_);
    fixedCr_ = fixed(cr_);
    fixedCuf1_ = fixed(cuf1_);
    fixedCub1_ = fixed(cub1_);
    fixedCud1_ = fixed(cud1_);
    if (colours != ColourMode::none) {
        const char* setaf = capability("setaf");
        const char* setab = capability("setab");
        for (int colour = 0; colour < 16; ++colour) {
            setaf_[colour][formatCapability(setaf, colour, 0, setaf_[colour], sizeof setaf_[colour] - 1)] = '\0';
            setab_[colour][formatCapability(setab, colour, 0, setab_[colour], sizeof setab_[colour] - 1)] = '\0';
        }
    }
    backColourErase_ = terminalFlag("bce");
    autoMargin_ = terminalFlag("am");
    lateWrap_ = terminalFlag("xenl");
    // A scroll region that stays set must not scroll when its last cell is written.
    canScroll_ = csr_ != nullptr && ind_ != nullptr && ri_ != nullptr && (lateWrap_ || !autoMargin_);
}

void ScreenPainter::setSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    regionTop_ = 0;
    regionBottom_ = rows - 1;
    const bool resized = sized_;
    forget();
    // A terminal starts with the whole screen as its region; after a resize it may not.
    regionKnown_ = !resized;
    sized_ = true;
}

void ScreenPainter::forget() {
    clearNeeded_ = true;
    noticeShown_ = false;
    penKnown_ = false;
    cursorKnown_ = false;
    regionKnown_ = false;
}

uint32_t ScreenPainter::lookOf(Cell cell) const {
    // A blank keeps its foreground too: terminals draw the cursor standing on it in that colour.
    return uint32_t(glyph_[cell.character]) << 12 | styleKey_[cell.attribute];
}

ScreenPainter::Fixed ScreenPainter::fixed(const char* value) {
    Fixed result;
    result.value = value;
    const size_t length = formatCapability(value, 0, 0, result.bytes, sizeof result.bytes);
    // Anything that may not fit goes out through the terminfo routines each time.
    result.length = length < sizeof result.bytes ? uint8_t(length) : 0;
    return result;
}

void ScreenPainter::put(const Fixed& fixed) {
    if (fixed.length > 0) {
        emit(fixed.bytes, fixed.length);
    } else if (into_ != nullptr) {
        char bytes[256];
        emit(bytes, formatCapability(fixed.value, 0, 0, bytes, sizeof bytes));
    } else {
        out_->putCapability(fixed.value);
    }
}

// Bytes gathered to be weighed before they go out; a page that does not fit is not weighed.
struct ScreenPainter::ByteSink {
    char bytes[8192];
    size_t length = 0;
    bool overflowed = false;

    void append(const char* more, size_t count) {
        if (count > sizeof bytes - length) {
            overflowed = true;
            return;
        }
        std::memcpy(bytes + length, more, count);
        length += count;
    }
};

void ScreenPainter::emit(const char* bytes, size_t count) {
    if (into_ != nullptr)
        into_->append(bytes, count);
    else
        out_->put(bytes, count);
}

void ScreenPainter::emit(char byte) {
    if (into_ != nullptr)
        into_->append(&byte, 1);
    else
        out_->put(byte);
}

void ScreenPainter::putFormatted(const char* value, int first, int second) {
    char bytes[64];
    emit(bytes, formatCapability(value, first, second, bytes, sizeof bytes));
}

void ScreenPainter::resetPen() {
    put(fixedSgr0_);
    if (colours_ != ColourMode::none && (!penKnown_ || pen_.foreground >= 0 || pen_.background >= 0))
        put(fixedOp_);
    pen_ = Pen{};
    penKnown_ = true;
    penKey_ = keyOf(CellStyle{-1, -1, false, false});
}

void ScreenPainter::setPen(const CellStyle& style) {
    // Bold and reverse are turned off only by turning everything off.
    if (!penKnown_ || (pen_.reverse && !style.reverse) || (pen_.bold && !style.bold)) {
        put(fixedSgr0_);
        pen_ = Pen{};
        penKnown_ = true;
    }
    if (style.reverse && !pen_.reverse) {
        put(fixedRev_);
        pen_.reverse = true;
    }
    if (style.bold && !pen_.bold) {
        put(fixedBold_);
        pen_.bold = true;
    }
    const int16_t foreground = style.foreground;
    if ((foreground < 0 && pen_.foreground >= 0) || (style.background < 0 && pen_.background >= 0)) {
        put(fixedOp_);
        pen_.foreground = pen_.background = -1;
    }
    if (foreground >= 0 && foreground != pen_.foreground) {
        emit(setaf_[foreground & 15], std::strlen(setaf_[foreground & 15]));
        pen_.foreground = foreground;
    }
    if (style.background >= 0 && style.background != pen_.background) {
        emit(setab_[style.background & 15], std::strlen(setab_[style.background & 15]));
        pen_.background = style.background;
    }
    penKey_ = keyOf(style);
}

void ScreenPainter::setRegion(int top, int bottom) {
    if (csr_ == nullptr || (regionKnown_ && regionTop_ == top && regionBottom_ == bottom)) return;
    putFormatted(csr_, top, bottom);
    regionTop_ = top;
    regionBottom_ = bottom;
    regionKnown_ = true;
    cursorKnown_ = false;  // setting the region homes the cursor on many terminals
}

void ScreenPainter::clearScreen() {
    setRegion(0, rows_ - 1);
    resetPen();
    put(fixedClear_);
    cursorRow_ = cursorColumn_ = 0;
    cursorKnown_ = true;
    for (auto& row : shown_) std::fill(std::begin(row), std::end(row), clearedLook);
    std::fill(std::begin(rowDrawn_), std::end(rowDrawn_), false);
    clearNeeded_ = false;
}

// The shortest way from where the cursor is: cup, or along the row or the column.
size_t ScreenPainter::moveBytes(int row, int column, char* into) const {
    char candidate[32];
    size_t best = formatCapability(cup_, row, column, into, sizeof candidate);
    if (!cursorKnown_) return best;
    const auto consider = [&](const char* bytes, size_t length) {
        if (length > 0 && length < best) {
            std::memcpy(into, bytes, length);
            best = length;
        }
    };
    const auto considerFormatted = [&](const char* value, int first) {
        if (value != nullptr) consider(candidate, formatCapability(value, first, 0, candidate, sizeof candidate));
    };
    if (row == cursorRow_) {
        if (column == 0) consider(fixedCr_.bytes, fixedCr_.length);
        const int distance = column - cursorColumn_;
        if (distance == 1) consider(fixedCuf1_.bytes, fixedCuf1_.length);
        if (distance > 0) considerFormatted(cuf_, distance);
        if (distance == -1) consider(fixedCub1_.bytes, fixedCub1_.length);
        if (distance < 0) considerFormatted(cub_, -distance);
        considerFormatted(hpa_, column);
    } else if (column == cursorColumn_) {
        considerFormatted(vpa_, row);
    }
    // The start of the next row: a line feed is safe wherever it cannot scroll.
    const bool lineFeedMoves = regionKnown_ && cursorRow_ != regionBottom_ && cursorRow_ < rows_ - 1;
    if (row == cursorRow_ + 1 && lineFeedMoves && fixedCr_.length > 0 && fixedCud1_.length > 0) {
        std::memcpy(candidate, fixedCr_.bytes, fixedCr_.length);
        std::memcpy(candidate + fixedCr_.length, fixedCud1_.bytes, fixedCud1_.length);
        size_t length = size_t(fixedCr_.length + fixedCud1_.length);
        // Then along the row, for a row that starts further in.
        if (column == 1 && fixedCuf1_.length > 0) {
            std::memcpy(candidate + length, fixedCuf1_.bytes, fixedCuf1_.length);
            length += fixedCuf1_.length;
        } else if (column > 0) {
            const size_t along = cuf_ == nullptr ? 0 : formatCapability(cuf_, column, 0, candidate + length, sizeof candidate - length);
            length = along == 0 ? 0 : length + along;
        }
        consider(candidate, length);
    }
    return best;
}

void ScreenPainter::moveCursor(int row, int column) {
    if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return;
    char bytes[32];
    emit(bytes, moveBytes(row, column, bytes));
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorKnown_ = true;
}

void ScreenPainter::writeCell(int row, int column, Cell cell, uint32_t look) {
    if (!penKnown_ || styleKey_[cell.attribute] != penKey_) setPen(style_[cell.attribute]);
    for (uint8_t k = 0; k < glyphLength_[cell.character]; ++k) emit(glyphText_[cell.character][k]);
    shown_[row][column] = look;
    cursorColumn_ = column + 1;
    // Past the last column the cursor waits at the margin (or has wrapped): place it anew.
    if (cursorColumn_ >= columns_) cursorKnown_ = false;
}

void ScreenPainter::paintRow(int row, const Cell* cells) {
    uint32_t target[screenColumns];
    for (int column = 0; column < screenColumns; ++column) target[column] = lookOf(cells[column]);
    uint32_t* shown = shown_[row];
    // The last cell of the terminal's last line scrolls the screen where the margin wraps at once.
    const bool lastCellScrolls = autoMargin_ && !lateWrap_ && row == rows_ - 1 && columns_ == screenColumns;
    int end = lastCellScrolls ? screenColumns - 1 : screenColumns;

    if (columns_ == screenColumns) shiftCells(row, target);

    // A run of equal blanks at the end goes out as one erase, in its background colour.
    int eraseFrom = screenColumns;
    const uint32_t last = target[screenColumns - 1];
    const char* erase = columns_ == screenColumns ? el_ : ech_;
    if (isBlank(last) && erase != nullptr && (backColourErase_ || backgroundOf(last) < 0)) {
        int tail = screenColumns;
        while (tail > 0 && target[tail - 1] == last) --tail;
        int changed = 0, firstChanged = screenColumns;
        for (int column = tail; column < screenColumns; ++column)
            if (shown[column] != last) {
                ++changed;
                firstChanged = std::min(firstChanged, column);
            }
        if (changed > 4) {
            eraseFrom = firstChanged;
            end = std::min(end, eraseFrom);
        }
    }

    for (int column = 0; column < end; ++column) {
        if (shown[column] == target[column]) continue;
        if (!(cursorKnown_ && cursorRow_ == row && cursorColumn_ == column)) {
            // A short gap of unchanged cells in the pen's colours is cheaper written than skipped.
            char move[32];
            const size_t moveCost = moveBytes(row, column, move);
            size_t gapCost = 0;
            bool gapWritable = cursorKnown_ && cursorRow_ == row && cursorColumn_ < column;
            for (int gap = gapWritable ? cursorColumn_ : column; gap < column && gapWritable; ++gap) {
                const CellStyle& style = style_[cells[gap].attribute];
                gapWritable = isBlank(target[gap])
                                  ? style.background == pen_.background && !pen_.reverse
                                  : style == CellStyle{pen_.foreground, pen_.background, pen_.bold, pen_.reverse};
                gapCost += glyphLength_[cells[gap].character];
            }
            if (gapWritable && gapCost <= moveCost) {
                for (int gap = cursorColumn_; gap < column; ++gap) writeCell(row, gap, cells[gap], target[gap]);
            } else {
                emit(move, moveCost);
                cursorRow_ = row;
                cursorColumn_ = column;
                cursorKnown_ = true;
            }
        }
        writeCell(row, column, cells[column], target[column]);
    }
    if (eraseFrom < screenColumns) {
        moveCursor(row, eraseFrom);
        setPen(style_[cells[screenColumns - 1].attribute]);
        if (erase == el_)
            put(fixedEl_);
        else
            putFormatted(ech_, screenColumns - eraseFrom);
        std::fill(shown + eraseFrom, shown + screenColumns, last);
    }
    std::memcpy(drawn_[row], cells, rowBytes);
    rowDrawn_[row] = true;
}

// Where the row's cells moved sideways (the screen shifted by some columns), deleting or
// inserting characters moves them on the terminal too.
void ScreenPainter::shiftCells(int row, const uint32_t* target) {
    if (dch_ == nullptr || ich_ == nullptr) return;
    uint32_t* shown = shown_[row];
    // A row just scrolled in holds nothing to shift.
    if (shown[0] == unknownLook && shown[screenColumns - 1] == unknownLook) return;
    int first = 0;
    while (first < screenColumns && shown[first] == target[first]) ++first;
    // Blanks match blanks anywhere: only text that moved along, and is not in place already, pays for a shift.
    constexpr int longestShift = 40, fewestMovedTextCells = 12;
    // The text cells not in place from each column on: no shift can move more of them.
    int misplaced[screenColumns + 1];
    misplaced[screenColumns] = 0;
    for (int column = screenColumns - 1; column >= first; --column)
        misplaced[column] = misplaced[column + 1] + (!isBlank(target[column]) && target[column] != shown[column]);
    if (first == screenColumns || misplaced[first] < fewestMovedTextCells) return;
    int bestShift = 0, bestMoved = fewestMovedTextCells - 1;
    for (int shift = -longestShift; shift <= longestShift; ++shift) {
        if (shift == 0) continue;
        int moved = 0;
        // shift > 0: target[c] == shown[c + shift] (cells moved left); < 0: moved right.
        for (int column = first + std::max(-shift, 0); column + std::max(shift, 0) < screenColumns; ++column) {
            if (target[column] != shown[column + shift] || moved + misplaced[column] <= bestMoved) break;
            if (!isBlank(target[column]) && target[column] != shown[column]) ++moved;
        }
        if (moved > bestMoved) {
            bestMoved = moved;
            bestShift = shift;
        }
    }
    if (bestShift == 0) return;
    // Terminals insert and delete characters only inside the scroll region.
    if (!regionKnown_ || row < regionTop_ || row > regionBottom_) setRegion(0, rows_ - 1);
    if (bestShift > 0) {
        moveCursor(row, first);
        putFormatted(dch_, bestShift);
        std::memmove(shown + first, shown + first + bestShift, sizeof *shown * size_t(screenColumns - first - bestShift));
        std::fill(shown + screenColumns - bestShift, shown + screenColumns, unknownLook);
    } else {
        const int count = -bestShift;
        moveCursor(row, first);
        putFormatted(ich_, count);
        std::memmove(shown + first + count, shown + first, sizeof *shown * size_t(screenColumns - first - count));
        std::fill(shown + first, shown + first + count, unknownLook);
    }
}

bool ScreenPainter::rowMatches(const VideoBuffer& video, int videoRow, int shownRow) const {
    return rowDrawn_[shownRow] && std::memcmp(&video.at(uint8_t(videoRow), 0), drawn_[shownRow], rowBytes) == 0;
}

// Rows from..from+count-1 of what is shown now appear count rows apart (to = from -+ 1).
void ScreenPainter::moveRows(int from, int to, int count) {
    std::memmove(shown_[to], shown_[from], sizeof shown_[0] * size_t(count));
    std::memmove(drawn_[to], drawn_[from], sizeof drawn_[0] * size_t(count));
    std::memmove(&rowDrawn_[to], &rowDrawn_[from], sizeof rowDrawn_[0] * size_t(count));
}

// Whether at least two of the rows first..last differ from what is shown in place.
bool ScreenPainter::scrollGains(const VideoBuffer& video, int first, int last) const {
    int gain = 0;
    for (int row = first; row <= last && gain < 2; ++row) gain += rowMatches(video, row, row) ? 0 : 1;
    return gain >= 2;
}

// The common case, checked first: the whole scroll region moved by one row.
int ScreenPainter::regionMovedBy(const VideoBuffer& video) const {
    if (!regionKnown_ || regionBottom_ - regionTop_ < 2 || regionBottom_ >= screenRows) return 0;
    const int count = regionBottom_ - regionTop_;
    for (const int direction : {1, -1}) {
        const int first = direction == 1 ? regionTop_ : regionTop_ + 1;
        const int source = first + direction;
        if (!std::all_of(&rowDrawn_[source], &rowDrawn_[source + count], [](bool drawn) { return drawn; })) continue;
        // The rows lie one after another, in the video buffer as in drawn_.
        if (std::memcmp(&video.at(uint8_t(first), 0), drawn_[source], rowBytes * size_t(count)) != 0) continue;
        return scrollGains(video, first, first + count - 1) ? direction : 0;
    }
    return 0;
}

// Finds the longest run of rows that moved one row up or down and scrolls it there; returns
// the rows that then show what the video buffer has (none: last < first).
ScreenPainter::Rows ScreenPainter::scrollWherePossible(const VideoBuffer& video) {
    if (const int direction = regionMovedBy(video); direction != 0) {
        const int first = direction == 1 ? regionTop_ : regionTop_ + 1;
        const int last = first + regionBottom_ - regionTop_ - 1;
        scrollRows(first, last, direction);
        return {first, last};
    }
    int bestFirst = 0, bestLast = -1, bestGain = 0, bestDirection = 0;
    for (const int direction : {1, -1}) {  // 1: row r now shows what row r + 1 showed
        int runFirst = -1;
        for (int row = 0; row <= screenRows; ++row) {
            const int source = row + direction;
            const bool moved = row < screenRows && source >= 0 && source < screenRows && rowMatches(video, row, source);
            if (moved && runFirst < 0) runFirst = row;
            if (moved || runFirst < 0) continue;
            int gain = 0;
            for (int r = runFirst; r < row; ++r) gain += rowMatches(video, r, r) ? 0 : 1;
            if (gain > bestGain) {
                bestGain = gain;
                bestFirst = runFirst;
                bestLast = row - 1;
                bestDirection = direction;
            }
            runFirst = -1;
        }
    }
    if (bestGain < 2) return {0, -1};
    scrollRows(bestFirst, bestLast, bestDirection);
    return {bestFirst, bestLast};
}

// Rows first..last show what the row direction (+-1) away shows now.
void ScreenPainter::scrollRows(int first, int last, int direction) {
    const int count = last - first + 1;
    // The new row is blank across the whole terminal: beyond the screen it keeps the terminal's own colours.
    if (columns_ != screenColumns && backColourErase_ && (!penKnown_ || pen_.background >= 0)) resetPen();
    if (direction == 1) {
        setRegion(first, last + 1);
        moveCursor(last + 1, 0);
        put(fixedInd_);
        moveRows(first + 1, first, count);
        std::fill(std::begin(shown_[last + 1]), std::end(shown_[last + 1]), unknownLook);
        rowDrawn_[last + 1] = false;
    } else {
        setRegion(first - 1, last);
        moveCursor(first - 1, 0);
        put(fixedRi_);
        moveRows(first - 1, first, count);
        std::fill(std::begin(shown_[first - 1]), std::end(shown_[first - 1]), unknownLook);
        rowDrawn_[first - 1] = false;
    }
}

void ScreenPainter::paintChangedRows(const VideoBuffer& video, Rows inPlace) {
    for (int row = 0; row < screenRows; ++row)
        if ((row < inPlace.first || row > inPlace.last) && !rowMatches(video, row, row))
            paintRow(row, &video.at(uint8_t(row), 0));
}

// The longest run of rows that are blank or mostly new; none (last < first) unless it is
// most of the screen.
ScreenPainter::Rows ScreenPainter::newPage(const VideoBuffer& video) const {
    int changedRows = 0;
    for (int row = 0; row < screenRows; ++row) changedRows += rowMatches(video, row, row) ? 0 : 1;
    if (changedRows <= screenRows / 2) return {0, -1};
    Rows best{0, -1};
    int runFirst = -1;
    for (int row = 0; row <= screenRows; ++row) {
        bool fresh = false;
        if (row < screenRows) {
            const Cell* cells = &video.at(uint8_t(row), 0);
            int changed = 0, blanks = 0;
            for (int column = 0; column < screenColumns; ++column) {
                changed += !rowDrawn_[row] || !(cells[column] == drawn_[row][column]);
                blanks += lookOf(cells[column]) == clearedLook;
            }
            fresh = blanks == screenColumns || changed >= screenColumns / 2;
        }
        if (fresh && runFirst < 0) runFirst = row;
        if (fresh || runFirst < 0) continue;
        if (row - runFirst > best.last - best.first + 1) best = {runFirst, row - 1};
        runFirst = -1;
    }
    return best.last - best.first + 1 > screenRows / 2 ? best : Rows{0, -1};
}

// Scrolls the rows of the page out of their region, one at a time, each new row written
// in at the bottom: the rows arrive blank, so only their text goes out.
void ScreenPainter::scrollPageIn(const VideoBuffer& video, Rows page) {
    // Rows of the old page that stay in view, further up, scroll there with it.
    const int count = page.last - page.first + 1;
    int lines = 1;
    for (; lines < count; ++lines) {
        const int kept = count - lines;
        if (std::all_of(&rowDrawn_[page.first + lines], &rowDrawn_[page.last + 1], [](bool drawn) { return drawn; }) &&
            std::memcmp(&video.at(uint8_t(page.first), 0), drawn_[page.first + lines], rowBytes * size_t(kept)) == 0)
            break;
    }
    setRegion(page.first, page.last);
    for (int row = page.last - lines + 1; row <= page.last; ++row) {
        moveCursor(page.last, 0);
        // The new row arrives blank in the pen's colours where the terminal erases in them:
        // in those of the row's last cell where that is a blank it may erase with. Beyond
        // the screen the row keeps the terminal's own colours.
        const Cell last = video.at(uint8_t(row), screenColumns - 1);
        uint32_t blank = lookOf(last);
        if (isBlank(blank) && ((backColourErase_ && columns_ == screenColumns) || backgroundOf(blank) < 0)) {
            setPen(style_[last.attribute]);
        } else {
            if (!penKnown_ || pen_.background >= 0 || pen_.reverse) resetPen();
            blank = clearedLook;
        }
        put(fixedInd_);
        moveRows(page.first + 1, page.first, page.last - page.first);
        std::fill(std::begin(shown_[page.last]), std::end(shown_[page.last]), blank);
        rowDrawn_[page.last] = false;
        paintRow(page.last, &video.at(uint8_t(row), 0));
    }
}

void ScreenPainter::paint(const VideoBuffer& video) {
    Rows inPlace{0, -1};
    bool cleared = false;
    if (clearNeeded_ || noticeShown_) {
        noticeShown_ = false;
        clearScreen();
        cleared = true;
    } else if (canScroll_) {
        inPlace = scrollWherePossible(video);
    }
    const Rows page = !cleared && canScroll_ && inPlace.last < inPlace.first && columns_ >= screenColumns &&
                              rows_ >= screenRows
                          ? newPage(video)
                          : Rows{0, -1};
    if (page.last < page.first) {
        paintChangedRows(video, inPlace);
    } else {
        // Both ways are worked out; the one with fewer bytes goes out.
        static ByteSink changedBytes, scrolledBytes;
        changedBytes.length = scrolledBytes.length = 0;
        changedBytes.overflowed = scrolledBytes.overflowed = false;
        ScreenPainter changed = *this, scrolled = *this;
        changed.into_ = &changedBytes;
        changed.paintChangedRows(video, inPlace);
        scrolled.into_ = &scrolledBytes;
        scrolled.scrollPageIn(video, page);
        scrolled.paintChangedRows(video, page);
        const bool scrolledWins = !scrolledBytes.overflowed && (changedBytes.overflowed || scrolledBytes.length < changedBytes.length);
        if (scrolledWins) {
            *this = scrolled;
            into_ = nullptr;
            out_->put(scrolledBytes.bytes, scrolledBytes.length);
        } else if (!changedBytes.overflowed) {
            *this = changed;
            into_ = nullptr;
            out_->put(changedBytes.bytes, changedBytes.length);
        } else {
            paintChangedRows(video, inPlace);
        }
    }
    const Position cursor = video.cursor();
    moveCursor(std::min<int>(cursor.row, screenRows - 1), std::min<int>(cursor.column, screenColumns - 1));
    out_->flush();
}

void ScreenPainter::showNotice(const char* text) {
    if (noticeShown_) return;
    clearScreen();
    const size_t length = std::min<size_t>(std::strlen(text), size_t(std::max(columns_ - 1, 0)));
    out_->put(text, length);
    cursorColumn_ = int(length);
    clearNeeded_ = true;
    noticeShown_ = true;
    out_->flush();
}

void ScreenPainter::finish() {
    if (!regionKnown_ || regionTop_ != 0 || regionBottom_ != rows_ - 1) {
        setRegion(0, rows_ - 1);
        regionKnown_ = false;
    }
    if (!penKnown_ || pen_.foreground >= 0 || pen_.background >= 0 || pen_.bold || pen_.reverse) resetPen();
}

}  // namespace selfdoc
