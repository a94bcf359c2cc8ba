// What the terminal shows, and the fewest bytes that make it show the video buffer.
#include "console/unix/screen_painter.h"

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
    if (fixed.length > 0)
        out_->put(fixed.bytes, fixed.length);
    else
        out_->putCapability(fixed.value);
}

void ScreenPainter::putFormatted(const char* value, int first, int second) {
    char bytes[64];
    out_->put(bytes, formatCapability(value, first, second, bytes, sizeof bytes));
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
        out_->put(setaf_[foreground & 15], std::strlen(setaf_[foreground & 15]));
        pen_.foreground = foreground;
    }
    if (style.background >= 0 && style.background != pen_.background) {
        out_->put(setab_[style.background & 15], std::strlen(setab_[style.background & 15]));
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
    if (row == cursorRow_ + 1 && column == 0 && lineFeedMoves && fixedCr_.length > 0 && fixedCud1_.length > 0) {
        std::memcpy(candidate, fixedCr_.bytes, fixedCr_.length);
        std::memcpy(candidate + fixedCr_.length, fixedCud1_.bytes, fixedCud1_.length);
        consider(candidate, size_t(fixedCr_.length + fixedCud1_.length));
    }
    return best;
}

void ScreenPainter::moveCursor(int row, int column) {
    if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return;
    char bytes[32];
    out_->put(bytes, moveBytes(row, column, bytes));
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorKnown_ = true;
}

void ScreenPainter::writeCell(int row, int column, Cell cell, uint32_t look) {
    if (!penKnown_ || styleKey_[cell.attribute] != penKey_) setPen(style_[cell.attribute]);
    out_->put(glyphText_[cell.character], glyphLength_[cell.character]);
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
                out_->put(move, moveCost);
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

// Finds the longest run of rows that moved one row up or down and scrolls it there.
void ScreenPainter::scrollWherePossible(const VideoBuffer& video) {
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
    if (bestGain < 2) return;
    const int count = bestLast - bestFirst + 1;
    // The new row is blank across the whole terminal: beyond the screen it keeps the terminal's own colours.
    if (columns_ != screenColumns && backColourErase_ && (!penKnown_ || pen_.background >= 0)) resetPen();
    if (bestDirection == 1) {
        setRegion(bestFirst, bestLast + 1);
        moveCursor(bestLast + 1, 0);
        put(fixedInd_);
        moveRows(bestFirst + 1, bestFirst, count);
        std::fill(std::begin(shown_[bestLast + 1]), std::end(shown_[bestLast + 1]), unknownLook);
        rowDrawn_[bestLast + 1] = false;
    } else {
        setRegion(bestFirst - 1, bestLast);
        moveCursor(bestFirst - 1, 0);
        put(fixedRi_);
        moveRows(bestFirst - 1, bestFirst, count);
        std::fill(std::begin(shown_[bestFirst - 1]), std::end(shown_[bestFirst - 1]), unknownLook);
        rowDrawn_[bestFirst - 1] = false;
    }
}

void ScreenPainter::paint(const VideoBuffer& video) {
    if (clearNeeded_ || noticeShown_) {
        noticeShown_ = false;
        clearScreen();
    } else if (canScroll_) {
        scrollWherePossible(video);
    }
    for (int row = 0; row < screenRows; ++row)
        if (!rowMatches(video, row, row)) paintRow(row, &video.at(uint8_t(row), 0));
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
