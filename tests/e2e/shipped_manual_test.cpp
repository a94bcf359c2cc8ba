// The shipped viewer in a real terminal: its first screen, ignored keys, Esc, and output to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

constexpr int brightWhite = 15;
constexpr int lightGrey = 7;
constexpr int black = 0;
// Fills the row exactly: 79 characters and a final blank, on which the cursor rests at column 79.
// The arrows take several bytes each but one cell.
constexpr const char* firstStatusRow =
    "Esc=Quit,T=Print,F=Find,C=Cont,Keys=↑,↓,→,←,PgUp,PgDn,Home,End,Row=0001,Col=001 ";

std::string manualTitle() {
    std::string title = readFile(sourceFile("content/title.txt"));
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    return title;
}

// A run of a manual line's cells in one colour: where it starts, its text and its attribute.
struct ColourRun {
    int column = 0;
    std::string text;
    int attribute = 0;
};

// -1 for anything else is how colourRuns tells a colour code from a tilde that merely stands in
// the text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The line as the screen shows it, read here apart from the viewer's own code: ~hh sets the
// colour, ~~ is one tilde, ~#c shows nothing. attribute is the colour the line starts in and
// becomes the one it ends in. The first page is plain ASCII, so bytes are cells.
std::vector<ColourRun> colourRuns(const std::string& line, int& attribute) {
    // There is a run from the start, in the colour carried over from the line before, so
    // runs.back() is valid even for text ahead of the first code.
    std::vector<ColourRun> runs{{0, "", attribute}};
    int column = 0;
    for (size_t k = 0; k < line.size(); ++k) {
        char shown = line[k];
        // A tilde that ends the line has nothing to introduce and is shown as itself.
        if (shown == '~' && k + 1 < line.size()) {
            const char next = line[k + 1];
            if (next == '#') {
                // Skips the # and the character after it; the loop's own step passes the tilde.
                k += 2;
                continue;
            }
            if (k + 2 < line.size() && hexDigit(next) >= 0 && hexDigit(line[k + 2]) >= 0) {
                // For "~1Fab" the attribute becomes 0x1F, and a run starts at the column reached
                // so far. The code takes no column, so "ab" follows directly.
                attribute = hexDigit(next) << 4 | hexDigit(line[k + 2]);
                runs.push_back({column, "", attribute});
                k += 2;
                continue;
            }
            // Passes the second tilde of a pair, so one is shown. Before any other character the
            // tilde is shown and that character is read next as usual.
            if (next == '~') ++k;
        }
        runs.back().text += shown;
        ++column;
    }
    // The rest of the row is blank in the colour the line ends in. For a line of 80 cells or more,
    // max keeps the count from going negative and the run is empty.
    runs.push_back({column, std::string(size_t(std::max(0, 80 - column)), ' '), attribute});
    return runs;
}

// The terminal's palette index of a screen colour: the screen's 1 is blue and 4 red, the terminal's
// the other way round (bits 0 and 2 change places).
int paletteOf(int colour) { return (colour & 0x0A) | (colour & 1) << 2 | (colour & 4) >> 2; }

struct ShippedViewer : ::testing::Test {
    Terminal t{viewerTerminal(shippedViewer)};

    void SetUp() override {
        ASSERT_TRUE(t.started()) << t.startError();
        // The viewer must be waiting for a command before a test looks at the screen or presses
        // keys, or it would meet a half-drawn screen.
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    }
};

TEST_F(ShippedViewer, FirstScreenShowsTitleTwentyThreeLinesAndStatus) {
    const std::string title = manualTitle();
    // With 74 characters the title is centred by the three blanks put before it below, which leave
    // three after it: 3 + 74 + 3 = 80.
    ASSERT_EQ(title.size(), 74u);
    EXPECT_TRUE(rowShows(t, 0, "   " + title, brightWhite, black));

    const std::vector<std::string> lines = linesOf(readFile(sourceFile("content/manual.txt")));
    ASSERT_GE(lines.size(), 23u);
    ASSERT_FALSE(lines[0].starts_with("~")) << "a leading colour code would change the starting colour";
    // Passed by reference from line to line, as a colour left on would carry over into the next
    // row.
    int attribute = lightGrey;
    int colouredRuns = 0;
    for (int row = 1; row <= 23; ++row) {
        for (const ColourRun& run : colourRuns(lines[size_t(row - 1)], attribute)) {
            // A line that begins with a colour code, or has two in a row, gives a run without
            // cells.
            if (run.text.empty()) continue;
            if (run.attribute != lightGrey) ++colouredRuns;
            // The low four bits are the foreground and the high four the background. 0x1F gives
            // palette colour 15 on 4, as the screen's blue 1 is the terminal's 4.
            EXPECT_TRUE(cellsShow(t, row, run.column, run.text, paletteOf(run.attribute & 0x0F),
                                  paletteOf(run.attribute >> 4)));
        }
        EXPECT_EQ(attribute, lightGrey) << "line " << row << " leaves a colour on";
    }
    // Guards the test itself: if the first page lost its colours, the loop above would pass
    // without having checked one.
    EXPECT_GT(colouredRuns, 0) << "the first page shows the markup's colours";

    EXPECT_TRUE(rowShows(t, 24, firstStatusRow, brightWhite, black));
    EXPECT_EQ(t.cursor(), (Position{24, 79}));
    EXPECT_TRUE(t.alternateScreen());
    EXPECT_TRUE(t.alternateScroll());
    RecordProperty("first_screen_bytes", int(t.totalBytes()));
}

TEST_F(ShippedViewer, KeysOutsideTheCommandTableSendNothing) {
    const std::string before = t.screenText();
    const std::vector<std::pair<const char*, std::function<size_t(Terminal&)>>> ignored = {
        {"x", [](Terminal& s) { return s.type("x"); }},
        {"Shift+Q", [](Terminal& s) { return s.type("Q"); }},
        {"Ctrl+X", [](Terminal& s) { return s.pressCtrl('x'); }},
        {"Alt+X", [](Terminal& s) { return s.pressAlt('x'); }},
        {"Enter", [](Terminal& s) { return s.press(Key::enter); }},
        {"Insert", [](Terminal& s) { return s.press(Key::insert); }},
        {"F11", [](Terminal& s) { return s.press(Key::f11); }},
        {"F12", [](Terminal& s) { return s.press(Key::f12); }},
        {"Shift+F1", [](Terminal& s) { return s.press(Key::f1, Modifier::shift); }},
    };
    // Each press returns a count, which must be 0 for a key the viewer ignores.
    for (const auto& [name, press] : ignored) EXPECT_EQ(press(t), 0u) << name;
    EXPECT_EQ(t.screenText(), before);
    EXPECT_FALSE(t.exited());
}

TEST_F(ShippedViewer, EscLeavesTheDocumentOnTheScreenAndRestoresTheTerminal) {
    // Records glyph and both colours of rows 0 to 23. The status row is left out because leaving
    // the viewer clears it.
    const auto rowsAbove = [](const Terminal& s) {
        std::string cells;
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const Cell c = s.cell(row, column);
                cells += c.utf8() + c.foreground.describe() + "/" + c.background.describe() + ";";
            }
        return cells;
    };
    const std::string document = rowsAbove(t);
    const std::string before = t.screenText();
    // Without this difference, finding the old modes again at the end would prove nothing.
    EXPECT_FALSE(sameModes(t.modesBefore(), t.currentModes())) << "the viewer reads keys raw";

    t.press(Key::escape);
    ASSERT_EQ(t.waitExit(), 0) << t.standardError();

    // Compared inside EXPECT_TRUE so that a failure prints the two screens as text and not the
    // long strings with the colours of 1920 cells.
    EXPECT_TRUE(rowsAbove(t) == document) << "before:\n" << before << "after:\n" << t.screenText();
    EXPECT_EQ(t.rowText(24), std::string(80, ' '));
    // The shell's prompt comes next on that row: it is in the terminal's own colours.
    for (int column = 0; column < 80; ++column) {
        const Cell c = t.cell(24, column);
        EXPECT_EQ(c.background.kind, Colour::Kind::terminalDefault) << "column " << column << " " << c.background.describe();
        EXPECT_EQ(c.foreground.kind, Colour::Kind::terminalDefault) << "column " << column << " " << c.foreground.describe();
    }
    EXPECT_EQ(t.cursor(), (Position{24, 0}));
    EXPECT_FALSE(t.alternateScreen()) << "the last view is drawn again on the main screen";
    EXPECT_FALSE(t.alternateScroll());
    ASSERT_TRUE(t.modesAfter().has_value());
    EXPECT_TRUE(sameModes(t.modesBefore(), *t.modesAfter()))
        << "before " << describeModes(t.modesBefore()) << "\nafter  " << describeModes(*t.modesAfter());
    EXPECT_EQ(t.standardError(), "");
}

TEST(ShippedViewerSignals, EndingSignalsRestoreTheTerminalModes) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        // Each signal ends its viewer, so each round needs a new one.
        Terminal t(viewerTerminal(shippedViewer));
        // A signal sent sooner could arrive before the viewer had changed the modes, and there
        // would be nothing to restore.
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        ASSERT_FALSE(sameModes(t.modesBefore(), t.currentModes()));
        ASSERT_EQ(kill(t.pid(), signal), 0);
        // Asks only that the viewer ends; the status may differ from signal to signal and is not
        // checked.
        ASSERT_TRUE(t.waitExit().has_value());
        EXPECT_TRUE(sameModes(t.modesBefore(), t.modesAfter().value()))
            << "before " << describeModes(t.modesBefore()) << "\nafter  " << describeModes(*t.modesAfter());
        EXPECT_FALSE(t.alternateScreen());
        EXPECT_FALSE(t.alternateScroll());
    }
}

TEST(ShippedViewerWithoutTerminal, WritesTheManualAsItReadsOrAsCarried) {
    const std::string manual = readFile(sourceFile("content/manual.txt"));
    // With --raw the output must equal the file byte for byte, colour codes included.
    const RunResult raw = runWithoutTerminal({shippedViewer, "--raw"});
    EXPECT_EQ(raw.status, 0) << raw.standardError;
    EXPECT_EQ(raw.standardOutput, manual);

    const RunResult read = runWithoutTerminal({shippedViewer});
    EXPECT_EQ(read.status, 0) << read.standardError;
    EXPECT_EQ(read.standardOutput.find('\r'), std::string::npos) << "lines end in LF";
    // Without --raw only the line structure is checked: one LF for each line of the manual, and no
    // carriage returns.
    EXPECT_EQ(std::count(read.standardOutput.begin(), read.standardOutput.end(), '\n'), long(linesOf(manual).size()));
}

}  // namespace
}  // namespace selfdoc::e2e
