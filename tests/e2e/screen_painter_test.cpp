// The painter's bytes on an emulated terminal: from what it showed before, the terminal then
// shows exactly the video buffer (glyphs, colours, boldness, cursor), on every terminal type.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_documents.h"
#include "bench/key_script.h"
#include "platform/unix/painter/colours.h"
#include "platform/unix/painter/glyphs.h"
#include "platform/unix/painter/output_buffer.h"
#include "platform/unix/painter/screen_painter.h"
#include "platform/unix/terminfo/capability_lookup.h"
#include "tests/e2e/current_terminal_type.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

// The terminal types of the end-to-end tests, and one larger than the screen, with the digests
// of the bytes the painter sent for the random screens and for the benchmark's. A change meant
// to alter the painter's output records the new digests, which a failure prints.
struct TerminalType {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // and underscores, which is why the hyphens of term turn into underscores here.
    const char* name;
    const char* term;
    bool noColour;
    GlyphSet glyphs;
    // Taken over the bytes for the white background only, in the order of the cases, so a change
    // of the seeds, the number of cases or the way a screen is drawn alters it just as a change of
    // the painter does.
    uint64_t randomDigest;
    uint64_t benchmarkDigest;
    // On a terminal larger than the screen, cellDifference wants the cells beyond the screen blank
    // and in the terminal's own colours.
    int rows = screenRows;
    int columns = screenColumns;
};

const TerminalType terminalTypes[] = {
    {"xterm_256color", "xterm-256color", false, GlyphSet::unicode, 0x74b77b4eacec2a53u, 0xa037e3e9778e081du},
    {"xterm", "xterm", false, GlyphSet::unicode, 0x41159b4d52c3fb0au, 0x5453ae2b4b4cace8u},
    {"screen_256color", "screen-256color", false, GlyphSet::unicode, 0x5c0fcf56466daf9au, 0x19825c7c28dbe770u},
    {"tmux_256color", "tmux-256color", false, GlyphSet::unicode, 0x5c0fcf56466daf9au, 0x19825c7c28dbe770u},
    {"linux", "linux", false, GlyphSet::unicode, 0xd4b10ff23468522cu, 0xbe148d0e03e2693eu},
    {"vt220", "vt220", false, GlyphSet::unicode, 0xa3393d0a18a1d842u, 0x904a52cb840cf91du},
    {"vt100", "vt100", false, GlyphSet::unicode, 0xb4cd793ea6cd7bb5u, 0xd3f0242dd3813a52u},
    {"NO_COLOR", "xterm-256color", true, GlyphSet::unicode, 0x2893edc8f22235f6u, 0x1064d9a9d5f605a0u},
    {"C_locale", "xterm-256color", false, GlyphSet::ascii, 0x1fb9b7a3eea68d81u, 0xdf0422321faa1081u},
    {"POSIX_locale_8_colours", "xterm", false, GlyphSet::ascii, 0xe6bb0e1bb835e0d9u, 0xcb784e2ce73f821cu},
    {"xterm_256color_30x100", "xterm-256color", false, GlyphSet::unicode, 0x7dc897c5db1b0516u, 0xe7e2aa9b66d1af5eu, 30, 100},
};

// GoogleTest finds this by its name and argument type, and prints the short name in its messages
// instead of the struct's raw bytes.
void PrintTo(const TerminalType& type, std::ostream* out) { *out << type.name; }

// splitmix64: the same numbers from a seed on every machine and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        // The state itself moves only by this fixed step; the lines below mix a copy of it.
        // Unsigned overflow wraps, and the arithmetic counts on that.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // n must be at least 1, since it divides. The results run from 0 to n - 1.
    int below(int n) { return int(next() % uint64_t(n)); }
    // Both ends can come up: between(1, 6) is 1 + below(6), so 1 to 6. high may equal low but must
    // not lie below it.
    int between(int low, int high) { return low + below(high - low + 1); }
    bool oneIn(int n) { return below(n) == 0; }
    template <typename T, size_t n>
    T pick(const T (&choices)[n]) {
        return choices[below(int(n))];
    }

private:
    uint64_t state_;
};

// FNV-1a over every byte the painter sent, so a change of the painter's output shows.
struct ByteDigest {
    uint64_t hash = 0xCBF29CE484222325u;
    uint64_t count = 0;
    void add(const std::string& bytes) {
        // Without the cast, a byte from 0x80 up, as in UTF-8 glyphs, would be sign-extended where
        // char is signed and flip the upper bits of the hash too.
        for (const char c : bytes) hash = (hash ^ uint8_t(c)) * 0x100000001B3u;
        count += bytes.size();
    }
};

ColourMode colourModeOf(const TerminalType& type, const e2e::CurrentTerminalType& entry) {
    const int colours = entry.number("colors");
    // The colour count alone is not enough: an entry that names 8 or more colours but lacks either
    // string for setting them counts as one without colours.
    const bool hasColours = colours >= 8 && capability("setaf") != nullptr && capability("setab") != nullptr;
    return colourModeFor(hasColours, colours, type.noColour);
}

// The bytes a TerminalOutput writes, caught in a file in memory.
class CaughtBytes {
public:
    CaughtBytes() : fd_(memfd_create("painter-bytes", MFD_CLOEXEC)) {}
    ~CaughtBytes() { close(fd_); }
    CaughtBytes(const CaughtBytes&) = delete;
    CaughtBytes& operator=(const CaughtBytes&) = delete;
    int fd() const { return fd_; }
    // The bytes written since the last take.
    std::string take() {
        // The file offset is the number of bytes written since the last take, because each take
        // ends by setting it back to 0.
        std::string bytes(size_t(lseek(fd_, 0, SEEK_CUR)), '\0');
        // pread leaves the offset alone. A short read gives an empty string rather than a
        // half-filled one.
        if (pread(fd_, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) bytes.clear();
        (void)!ftruncate(fd_, 0);
        // Truncating does not move the offset. Without this seek the next write would land after a
        // gap of zero bytes, and those would be taken as painter output.
        lseek(fd_, 0, SEEK_SET);
        return bytes;
    }

private:
    int fd_;
};

// The terminal's own background, as it answers when asked: black, where the painter leaves
// blanks on black to the terminal's erase, or white, where it paints exactly as without an answer.
enum class OwnBackground : uint8_t { white, black };

// The emulator's screen, read cell by cell.
class EmulatedScreen {
public:
    EmulatedScreen(int rows, int columns, OwnBackground background) : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        VTermColor foreground, back;
        vterm_color_rgb(&foreground, 0x80, 0x80, 0x80);
        // The level is only the RGB value behind the default colour. colourOf reads both levels as
        // -1, so it is sameBlank that makes the two backgrounds differ in the comparison.
        const uint8_t level = background == OwnBackground::black ? 0 : 0xFF;
        vterm_color_rgb(&back, level, level, level);
        vterm_state_set_default_colors(vterm_obtain_state(vt_), &foreground, &back);
        // libvterm wants a reset before the screen's first use; it comes after the default colours
        // are set, so that the blank cells start in them.
        vterm_screen_reset(screen_, 1);
    }
    // This frees the screen layer as well, so screen_ needs no release of its own.
    ~EmulatedScreen() { vterm_free(vt_); }
    EmulatedScreen(const EmulatedScreen&) = delete;
    EmulatedScreen& operator=(const EmulatedScreen&) = delete;

    void feed(const std::string& bytes) {
        // The emulator keeps its state between calls, so each painting lands on what the earlier
        // ones left. That is how a cell the painter wrongly skips shows up.
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }
    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        return cell;
    }
    VTermPos cursor() const {
        VTermPos at{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
        return at;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

// A colour as a CellStyle holds it: -1 for the terminal's own, else the palette index.
int colourOf(const VTermColor& colour, bool isDefault) {
    // Tested first because the defaults were set as RGB values, which the next line would
    // otherwise turn into 1000.
    if (isDefault) return -1;
    // 1000 lies outside the 256 palette indexes, so a direct RGB colour cannot pass for one of
    // them, and it still fits the int16_t of a CellStyle.
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : 1000;
}

std::string describe(char32_t glyph, const CellStyle& style) {
    char text[96];
    std::snprintf(text, sizeof text, "U+%04X fg %d bg %d%s%s", unsigned(glyph), style.foreground, style.background,
                  style.bold ? " bold" : "", style.reverse ? " reverse" : "");
    return text;
}

std::string printable(const std::string& bytes) {
    std::string out;
    // The message is cut at 4000 bytes; bytes from 0x80 up go through unchanged, so that UTF-8
    // glyphs stay readable.
    for (const char c : bytes.substr(0, 4000)) {
        if (c == '\x1B')
            out += "\\e";
        else if (uint8_t(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", unsigned(uint8_t(c)));
            out += code;
        } else
            out += c;
    }
    return bytes.size() > 4000 ? out + "..." : out;
}

// One terminal of a type with the painter that paints it.
class PaintedTerminal {
public:
    PaintedTerminal(const TerminalType& type, const e2e::CurrentTerminalType& entry, ByteDigest& digest,
                    OwnBackground background)
        : type_(type), colours_(colourModeOf(type, entry)), background_(background),
          screen_(type.rows, type.columns, background), digest_(digest) {
        out_.attach(caught_.fd());
        painter_.setUp(out_, colours_, type.glyphs);
        // The painter gets the terminal's real size, not the screen's, so the 30 by 100 type
        // checks that it leaves the extra rows and columns alone.
        painter_.setSize(type.rows, type.columns);
    }

    // The terminal's answer came: on black, after the screen it showed then.
    void answerBackground() {
        // On white nothing is called, so the painter goes on as if no answer had come, and the
        // recorded digests stay valid.
        if (background_ == OwnBackground::black) painter_.clearBlackBlanks();
    }

    // Paints the buffer; returns how the emulator's screen then differs from it ("" for not at all).
    std::string paint(const VideoBuffer& video) {
        painter_.paint(video);
        // Takes whatever was written since the last painting. The same bytes go to the digest and
        // to the emulator, so the recorded figures belong to output that was checked.
        const std::string bytes = caught_.take();
        digest_.add(bytes);
        screen_.feed(bytes);
        const std::string difference = differenceFrom(video);
        return difference.empty() ? "" : difference + "\nbytes: " + printable(bytes);
    }

    // The terminal was used by something else meanwhile (the viewer was stopped, say).
    void disturb() {
        // The painter must drop its picture of the terminal here; otherwise the next paint would
        // skip cells it believes are still right.
        painter_.forget();
        // Leaves a scroll region on rows 3 to 9, bold and reverse on a red background, stray text,
        // and the cursor at row 12, column 5. It goes straight to the emulator and so stays out of
        // the digest.
        screen_.feed("\x1B[3;9r\x1B[1;7;41mdisturbed\x1B[12;5H");
    }

private:
    std::string differenceFrom(const VideoBuffer& video) const {
        // Goes row by row from the top and stops at the first cell that differs; the cursor is
        // compared only when all cells match.
        for (int row = 0; row < type_.rows; ++row)
            for (int column = 0; column < type_.columns; ++column)
                if (std::string d = cellDifference(video, row, column); !d.empty())
                    return d + "\nrow shows: " + shownText(row) + "\nwanted:    " + wantedText(video, row);
        const Position wanted = video.cursor();
        const VTermPos at = screen_.cursor();
        // The buffer's cursor may stand one past the last row or column, as placeCursor sometimes
        // sets it; the terminal's is then wanted on the edge. With 25 rows and 80 columns, 25,80
        // becomes 24,79. The limit is the screen's edge even on a larger terminal.
        const int row = std::min<int>(wanted.row, screenRows - 1), column = std::min<int>(wanted.column, screenColumns - 1);
        if (at.row == row && at.col == column) return "";
        return "cursor at " + std::to_string(at.row) + "," + std::to_string(at.col) + ", wanted " +
               std::to_string(row) + "," + std::to_string(column);
    }

    // Rows as text for failure messages: printable ASCII as itself, anything else as '?'.
    static char visible(uint32_t c) { return c >= 0x20 && c < 0x7F ? char(c) : c == 0 ? ' ' : '?'; }
    std::string shownText(int row) const {
        std::string text;
        for (int column = 0; column < type_.columns; ++column) text += visible(screen_.cell(row, column).chars[0]);
        return text;
    }
    static std::string wantedText(const VideoBuffer& video, int row) {
        std::string text;
        // A row beyond the screen gives an empty text, since the buffer has no cells there to
        // read.
        for (int column = 0; column < screenColumns && row < screenRows; ++column)
            text += visible(video.at(uint8_t(row), uint8_t(column)).character);
        return text;
    }

    std::string cellDifference(const VideoBuffer& video, int row, int column) const {
        // Decides what is wanted: the buffer's cell within the screen, or an untouched blank with
        // both colours -1 beyond it. The buffer is never read outside its bounds.
        const bool onScreen = row < screenRows && column < screenColumns;
        const Cell cell = onScreen ? video.at(uint8_t(row), uint8_t(column)) : Cell{};
        const char32_t glyph = onScreen ? glyphFor(cell.character, type_.glyphs) : U' ';
        const CellStyle style = onScreen ? styleFor(cell.attribute, colours_) : CellStyle{-1, -1, false, false};
        const VTermScreenCell shown = screen_.cell(row, column);
        // libvterm gives 0 for a cell that holds no character and -1 for the right half of a
        // double-width one; both count as blanks here.
        const char32_t shownGlyph = shown.chars[0] == 0 || shown.chars[0] == uint32_t(-1) ? U' ' : shown.chars[0];
        const CellStyle shownStyle{int16_t(colourOf(shown.fg, VTERM_COLOR_IS_DEFAULT_FG(&shown.fg))),
                                   int16_t(colourOf(shown.bg, VTERM_COLOR_IS_DEFAULT_BG(&shown.bg))),
                                   shown.attrs.bold != 0, shown.attrs.reverse != 0};
        // The exact match includes the foreground of a blank, so on white even an invisible
        // difference in style fails.
        if (glyph == shownGlyph && style == shownStyle) return "";
        if (glyph == U' ' && shownGlyph == U' ' && sameBlank(style, shownStyle)) return "";
        return "cell " + std::to_string(row) + "," + std::to_string(column) + " shows " +
               describe(shownGlyph, shownStyle) + ", wanted " + describe(glyph, style);
    }

    // Blanks as the eye sees them on a terminal whose own background is black: only the colour
    // they show, and the terminal's own background is black then.
    bool sameBlank(const CellStyle& wanted, const CellStyle& shown) const {
        if (background_ != OwnBackground::black) return false;
        // The palette colour a blank shows: the background, or the foreground when reversed. A
        // background of -1 counts as 0, so a cell erased to the terminal's own black equals a
        // wanted blank on colour 0, but not one on colour 4. A reversed blank in the terminal's
        // own foreground gives -1, which matches no palette colour.
        const auto seen = [](const CellStyle& style) {
            const int colour = style.reverse ? style.foreground : style.background;
            return !style.reverse && colour < 0 ? 0 : style.reverse && colour < 0 ? -1 : colour;
        };
        return seen(wanted) == seen(shown);
    }

    const TerminalType& type_;
    ColourMode colours_;
    OwnBackground background_;
    // Declared before out_ and therefore destroyed after it, so the descriptor stays open for as
    // long as out_ exists.
    CaughtBytes caught_;
    TerminalOutput out_;
    ScreenPainter painter_;
    EmulatedScreen screen_;
    // Belongs to the test and is shared by the terminals it creates one after another, so one hash
    // covers all the cases on a background.
    ByteDigest& digest_;
};

// ---------------------------------------------------------------- random screens

void setCell(VideoBuffer& video, int row, int column, Cell cell) {
    // writeCell writes at the buffer's cursor, so the cursor is moved to the cell and put back
    // afterwards. Callers can change cells without disturbing where the cursor stands.
    const Position cursor = video.cursor();
    video.setCursor(uint8_t(row), uint8_t(column));
    video.writeCell(cell.character, cell.attribute, 1);
    video.setCursor(cursor.row, cursor.column);
}

// The colours of one random screen: its text, a few highlights, the title and status rows.
struct Palette {
    uint8_t text, title, status;
    uint8_t highlights[4];
};

Palette randomPalette(Random& random) {
    static constexpr uint8_t texts[] = {0x07, 0x1E, 0x17, 0x0F, 0x70, 0x02};
    static constexpr uint8_t bars[] = {0x70, 0x0F, 0x1F, 0x4F, 0x07, 0x30};
    // The members of a braced list are evaluated from left to right, so the draws for text, title
    // and status come in that order.
    Palette palette{random.pick(texts), random.pick(bars), random.pick(bars), {}};
    for (uint8_t& highlight : palette.highlights) highlight = uint8_t(random.below(256));
    return palette;
}

// A line of words from column from up to to: colour runs, the odd box or accented glyph, and
// often a run of blanks to the end.
void writeTextRow(VideoBuffer& video, Random& random, const Palette& palette, int row, int from = 0,
                  int to = screenColumns - 1) {
    static constexpr uint8_t oddGlyphs[] = {0xC9, 0xCD, 0xBB, 0xB3, 0x01, 0x18, 0x19, 0x82, 0xE1, 0xB0, 0xDB, 0x00, 0xFF};
    // One past the last column with text. A quarter of the rows run full to the edge; for the
    // rest, end may equal from, which makes the whole stretch blank, or to + 1, which fills it.
    const int end = random.oneIn(4) ? to + 1 : random.between(from, to + 1);
    uint8_t attribute = palette.text;
    for (int column = from; column <= to; ++column) {
        if (column >= end) {
            // The blank tail takes the text colour, not that of the last run, so a row often ends
            // in one uniform stretch.
            setCell(video, row, column, {' ', palette.text});
            continue;
        }
        // A new colour is drawn about every twelfth cell and holds until the next draw; half of
        // these draws go back to the text colour.
        if (random.oneIn(12)) attribute = random.oneIn(2) ? palette.text : random.pick(palette.highlights);
        uint8_t character = uint8_t('a' + random.below(26));
        if (random.oneIn(6)) character = ' ';
        if (random.oneIn(40)) character = random.pick(oddGlyphs);
        setCell(video, row, column, {character, attribute});
    }
}

void writeBar(VideoBuffer& video, Random& random, uint8_t attribute, int row) {
    char text[32];
    std::snprintf(text, sizeof text, "Row=%04d,Col=%03d", random.below(10000), random.below(1000));
    // The text is 16 characters long, so it ends before the last column at the latest: with 80
    // columns it starts at 63 at most and ends at 78.
    const int at = random.below(screenColumns - 16);
    for (int column = 0; column < screenColumns; ++column) {
        const bool inText = column >= at && column - at < 16;
        setCell(video, row, column, {uint8_t(inText ? text[column - at] : ' '), attribute});
    }
}

void placeCursor(VideoBuffer& video, Random& random) {
    // One time in ten the cursor goes to the last row or the one past it, in a column that may
    // also be one past the edge, to try the limits applied in differenceFrom.
    if (random.oneIn(10)) {
        video.setCursor(uint8_t(random.between(screenRows - 1, screenRows)), uint8_t(random.between(0, screenColumns)));
        return;
    }
    video.setCursor(uint8_t(random.below(screenRows)), uint8_t(random.below(screenColumns)));
}

VideoBuffer randomScreen(Random& random, const Palette& palette) {
    VideoBuffer video;
    writeBar(video, random, palette.title, 0);
    for (int row = 1; row < screenRows - 1; ++row) writeTextRow(video, random, palette, row);
    writeBar(video, random, palette.status, screenRows - 1);
    placeCursor(video, random);
    return video;
}

// Rows top..bottom scroll by lines (up when positive); the rows opened get new text.
void scrollRows(VideoBuffer& video, Random& random, const Palette& palette, int top, int bottom, int lines) {
    const int height = bottom - top + 1;
    const int count = std::min(std::abs(lines), height);
    if (lines > 0)
        video.scrollUp(uint8_t(count), palette.text, {uint8_t(top), 0}, {uint8_t(bottom), screenColumns - 1});
    else
        video.scrollDown(uint8_t(count), palette.text, {uint8_t(top), 0}, {uint8_t(bottom), screenColumns - 1});
    // The first row that scrolling opened. For rows 1 to 23, lines = 3 opens 21 to 23 at the
    // bottom, and lines = -3 opens 1 to 3 at the top.
    const int firstOpened = lines > 0 ? bottom - count + 1 : top;
    // About a quarter of the opened rows get no new text and stay as the buffer's own scroll left
    // them.
    for (int row = firstOpened; row < firstOpened + count; ++row)
        if (!random.oneIn(4)) writeTextRow(video, random, palette, row);
}

// Rows top..bottom move sideways by shift columns (left when positive); the cells opened get new text.
void shiftRows(VideoBuffer& video, Random& random, const Palette& palette, int top, int bottom, int shift) {
    for (int row = top; row <= bottom; ++row) {
        // The row is copied first because it is rewritten in place: with shift = -3, column 3 is
        // overwritten with cell 0 before column 6 needs the old cell 3.
        Cell cells[screenColumns];
        for (int column = 0; column < screenColumns; ++column) cells[column] = video.at(uint8_t(row), uint8_t(column));
        for (int column = 0; column < screenColumns; ++column) {
            const int source = column + shift;
            if (source >= 0 && source < screenColumns) setCell(video, row, column, cells[source]);
        }
        // Fills just the columns that had no source. With 80 columns, shift = 5 opens 75 to 79 and
        // shift = -5 opens 0 to 4. The shift must be smaller than the width.
        if (shift > 0)
            writeTextRow(video, random, palette, row, screenColumns - shift, screenColumns - 1);
        else
            writeTextRow(video, random, palette, row, 0, -shift - 1);
    }
}

// A few cells or runs overwritten: a highlighted hit, a prompt, a field being typed in.
void overwriteRuns(VideoBuffer& video, Random& random, const Palette& palette) {
    for (int runs = random.between(1, 6); runs > 0; --runs) {
        const int row = random.below(screenRows), column = random.below(screenColumns);
        // Limits the run to the rest of its row. The row itself may be any, the title and status
        // rows included.
        const int length = random.between(1, screenColumns - column);
        const uint8_t attribute = random.oneIn(3) ? uint8_t(random.below(256)) : random.pick(palette.highlights);
        for (int k = 0; k < length; ++k)
            setCell(video, row, column + k, {uint8_t(random.oneIn(3) ? ' ' : random.below(256)), attribute});
    }
}

VideoBuffer anyCells(Random& random) {
    VideoBuffer video;
    for (int row = 0; row < screenRows; ++row)
        for (int column = 0; column < screenColumns; ++column)
            setCell(video, row, column, {uint8_t(random.below(256)), uint8_t(random.below(256))});
    placeCursor(video, random);
    return video;
}

// The next screen after `video`, as a viewer's key might leave it; says what changed.
std::string nextScreen(VideoBuffer& video, Random& random, const Palette& palette) {
    constexpr int regionTop = 1, regionBottom = screenRows - 2;
    // The ten kinds are equally likely, so scrolling by one line, which has two of them, comes up
    // twice as often as the others.
    const int kind = random.below(10);
    std::string what;
    switch (kind) {
    case 0:
    case 1: {
        const int lines = random.oneIn(2) ? 1 : -1;
        scrollRows(video, random, palette, regionTop, regionBottom, lines);
        what = "text rows scrolled by " + std::to_string(lines);
        break;
    }
    case 2: {
        // At most one less than the height of the region, so at least one old row survives the
        // scroll and can be moved rather than painted anew.
        const int lines = random.between(1, regionBottom - regionTop) * (random.oneIn(2) ? 1 : -1);
        scrollRows(video, random, palette, regionTop, regionBottom, lines);
        what = "text rows scrolled by " + std::to_string(lines);
        break;
    }
    case 3: {
        // top stops one short of the region's end, which leaves room for a bottom below it: the
        // scrolled part has at least two rows.
        const int top = random.between(regionTop, regionBottom - 1), bottom = random.between(top + 1, regionBottom);
        const int lines = random.between(1, bottom - top) * (random.oneIn(2) ? 1 : -1);
        scrollRows(video, random, palette, top, bottom, lines);
        what = "rows " + std::to_string(top) + "-" + std::to_string(bottom) + " scrolled by " + std::to_string(lines);
        break;
    }
    case 4: {
        const int shift = random.between(1, 40) * (random.oneIn(2) ? 1 : -1);
        const bool all = random.oneIn(2);
        const int top = all ? regionTop : random.between(regionTop, regionBottom);
        const int bottom = all ? regionBottom : random.between(top, regionBottom);
        shiftRows(video, random, palette, top, bottom, shift);
        what = "rows " + std::to_string(top) + "-" + std::to_string(bottom) + " shifted by " + std::to_string(shift);
        break;
    }
    case 5:
        writeBar(video, random, palette.status, screenRows - 1);
        what = "status row";
        break;
    case 6:
        overwriteRuns(video, random, palette);
        what = "runs overwritten";
        break;
    case 7:
        video = randomScreen(random, palette);
        what = "a new page";
        break;
    case 8:
        // A screen of arbitrary cells comes up in one step of thirty on average; it ignores the
        // palette and the layout, so little of the old screen can be reused.
        if (random.oneIn(3)) {
            video = anyCells(random);
            what = "any cells";
        } else {
            writeBar(video, random, palette.title, 0);
            what = "title row";
        }
        break;
    default:
        what = "the cursor only";
        break;
    }
    // Runs for all kinds, so each change is combined with a cursor move, and the default case is
    // left with that move alone.
    placeCursor(video, random);
    return what;
}

// ---------------------------------------------------------------- the benchmark's screens

// The viewer's keys for the benchmark's presses.
std::vector<Key> viewerKeys(const std::vector<bench::KeyAction>& script) {
    using e2e::Key;
    // Two key types meet here: plain Key is the benchmark's from e2e, while selfdoc::Key is what
    // the in-memory viewer reads.
    std::vector<selfdoc::Key> keys;
    for (const bench::KeyAction& action : script)
        for (const bench::Press& press : action.presses) {
            // A press without a key carries text to type, such as a search word, and may turn into
            // several keys.
            if (!press.key) {
                for (const selfdoc::Key typed : test::keys::typing(press.text)) keys.push_back(typed);
                continue;
            }
            switch (*press.key) {
            case Key::down: keys.push_back(test::keys::down); break;
            case Key::up: keys.push_back(test::keys::up); break;
            case Key::pageDown: keys.push_back(test::keys::pageDown); break;
            case Key::pageUp: keys.push_back(test::keys::pageUp); break;
            case Key::end: keys.push_back(test::keys::end); break;
            case Key::home: keys.push_back(test::keys::home); break;
            case Key::right: keys.push_back(test::keys::right); break;
            case Key::left: keys.push_back(test::keys::left); break;
            case Key::enter: keys.push_back(test::keys::enter); break;
            case Key::escape: keys.push_back(test::keys::esc); break;
            // Fails the test without stopping it; the press is left out, so the screens after it
            // no longer follow the benchmark's script.
            default: ADD_FAILURE() << "the benchmark presses a key this test does not know";
            }
        }
    return keys;
}

struct BenchRun {
    std::string name;
    std::vector<test::ScriptedKeys::Wait> screens;  // at each key wait, and the last
};

BenchRun benchRun(const std::string& name, const std::string& text, const std::string& title,
                  const std::string& search) {
    test::TestRig rig(text, title);
    rig.run(viewerKeys(bench::keyScript(bench::ViewerKind::selfdoc, bench::fullScript, search)));
    BenchRun run{name, {}};
    run.screens = rig.keys.waits();
    run.screens.push_back({rig.video, rig.video.cursor()});
    return run;
}

// The texts and keys of the benchmark, on the in-memory viewer.
const std::vector<BenchRun>& benchRuns() {
    // Built on the first call and then shared, so the viewer runs once for each of the three texts
    // and not again for each terminal type. The screens do not depend on the type.
    static const std::vector<BenchRun> runs = [] {
        std::string manual = e2e::readFile(e2e::sourceFile("content/manual.txt"));
        std::string title = e2e::readFile(e2e::sourceFile("content/title.txt"));
        // Drops the line end of the title file. If the file held nothing but line ends,
        // find_last_not_of gives npos, npos + 1 wraps to 0 and the title becomes empty.
        title.erase(title.find_last_not_of("\r\n") + 1);
        const std::string benchTitle = "selfdoc benchmark";
        return std::vector<BenchRun>{
            benchRun("manual", manual, title, bench::uniqueSearchWord(manual, 30)),
            benchRun("plain", bench::plainDocument(bench::documentBudget), benchTitle, bench::plantedWord),
            benchRun("colour", bench::colourDocument(bench::documentBudget), benchTitle, bench::plantedWord),
        };
    }();
    return runs;
}

// ---------------------------------------------------------------- the tests

constexpr uint64_t firstSeed = 20240611;
constexpr int randomCases = 300;
// Steps count from 0 up to and including this number, so a case paints 9 screens, and 300 cases
// paint 2700 on each background.
constexpr int stepsPerCase = 8;

class PainterOn : public ::testing::TestWithParam<TerminalType> {
protected:
    void SetUp() override {
        // Loaded before the test's body runs, because colourModeOf needs the entry when a
        // PaintedTerminal is built.
        entry_.emplace(GetParam().term);
        ASSERT_TRUE(entry_->loaded()) << "no terminfo entry " << GetParam().term;
    }
    void TearDown() override { entry_.reset(); }

    // Whether the painter sent the bytes it sent when the digest was recorded.
    ::testing::AssertionResult sentAsRecorded(uint64_t recorded) const {
        if (digest_.hash == recorded) return ::testing::AssertionSuccess();
        char figures[96];
        // Printed in the form the table uses, with 0x and the u suffix, so the new digest can be
        // copied straight into it.
        std::snprintf(figures, sizeof figures, "%llu bytes with digest 0x%016llxu",
                      static_cast<unsigned long long>(digest_.count), static_cast<unsigned long long>(digest_.hash));
        return ::testing::AssertionFailure() << "the painter's bytes changed: " << figures;
    }

    std::optional<e2e::CurrentTerminalType> entry_;
    // GoogleTest makes a new fixture for each test, so both digests start afresh. Only the white
    // one is compared with a recorded hash; the black one serves for its byte count.
    ByteDigest digest_, blackDigest_;
};

// Each case on a terminal whose own background is white (painted exactly as when the terminal
// does not answer: the recorded bytes) and on one whose own background is black, told at a
// random step; there the look is the same in fewer bytes.
TEST_P(PainterOn, RandomScreensFollowEachOther) {
    for (const OwnBackground background : {OwnBackground::white, OwnBackground::black}) {
        ByteDigest& digest = background == OwnBackground::white ? digest_ : blackDigest_;
        for (int number = 0; number < randomCases; ++number) {
            // The same seeds serve both backgrounds, and the background changes none of the draws,
            // so the two byte counts at the end are for the same screens and disturbances.
            const uint64_t seed = firstSeed + uint64_t(number);
            Random random(seed);
            // A new terminal for each case keeps the cases independent: a failing one can be
            // repeated from its seed and background alone.
            PaintedTerminal terminal(GetParam(), *entry_, digest, background);
            const Palette palette = randomPalette(random);
            VideoBuffer video = randomScreen(random, palette);
            std::string what = "the first screen";
            // The answer comes after step 0, 1 or 2, so some cases paint a few screens before the
            // painter may rely on the black background.
            const int answeredAfter = int(seed % 3);
            for (int step = 0; step <= stepsPerCase; ++step) {
                const std::string difference = terminal.paint(video);
                // Stops at the first difference, since the later screens are painted over the
                // wrong one and would only repeat the failure.
                ASSERT_EQ(difference, "") << "seed " << seed << " (case " << number << "), step " << step << ": "
                                          << what << (background == OwnBackground::black ? ", on black" : "");
                if (step == answeredAfter) terminal.answerBackground();
                // Comes after the check, so it is the next painting that has to restore the whole
                // screen.
                if (random.oneIn(25)) terminal.disturb();
                what = nextScreen(video, random, palette);
            }
        }
    }
    EXPECT_TRUE(sentAsRecorded(GetParam().randomDigest));
    // Equal counts are allowed, as a terminal type may offer nothing to save on black.
    EXPECT_LE(blackDigest_.count, digest_.count);
}

TEST_P(PainterOn, TheBenchmarksScreensFollowEachOther) {
    for (const OwnBackground background : {OwnBackground::white, OwnBackground::black}) {
        ByteDigest& digest = background == OwnBackground::white ? digest_ : blackDigest_;
        for (const BenchRun& run : benchRuns()) {
            PaintedTerminal terminal(GetParam(), *entry_, digest, background);
            for (size_t step = 0; step < run.screens.size(); ++step) {
                ASSERT_EQ(terminal.paint(run.screens[step].screen), "")
                    << run.name << " text, screen " << step << (background == OwnBackground::black ? ", on black" : "");
                // Here the answer always comes right after the first screen, so the byte counts of
                // the runs can be compared from one build to the next.
                if (step == 0) terminal.answerBackground();
            }
        }
    }
    EXPECT_TRUE(sentAsRecorded(GetParam().benchmarkDigest));
    EXPECT_LE(blackDigest_.count, digest_.count);
    RecordProperty("bytes_on_white", int(digest_.count));
    RecordProperty("bytes_on_black", int(blackDigest_.count));
}

// The names end in the type, as in TerminalTypes/PainterOn.RandomScreensFollowEachOther/vt100, so
// a test filter can pick out one terminal type.
INSTANTIATE_TEST_SUITE_P(TerminalTypes, PainterOn, ::testing::ValuesIn(terminalTypes),
                         [](const ::testing::TestParamInfo<TerminalType>& info) { return info.param.name; });

}  // namespace
}  // namespace selfdoc
