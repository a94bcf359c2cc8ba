// Terminals larger and smaller than the screen, and resizes: top-left screen, the size notice, exact redraws.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// Checks that the viewer keeps its 80 x 25 picture intact on terminals of other sizes and through
// resizes. One document is packed once for the suite, and start() runs a fresh viewer on it in a
// terminal of the wanted size. The tests then press keys or resize, wait for a status position or
// the size notice, and compare cells. Whole views are compared as one string from screenCells, so
// a wrong colour or a misplaced cursor fails as surely as a wrong letter. Sizes are passed as
// rows, then columns, while the notice puts columns first.
constexpr int screenRows = 25, screenColumns = 80;

// Sixty lines in yellow on blue, each longer than the screen is wide.
std::string colourDocument() {
    // The colour code stands only here, so the colour has to carry over from line to line for all
    // sixty lines.
    std::string text = "~1E";
    for (int line = 1; line <= 60; ++line) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d ", line);
        std::string row = "line " + std::string(number);
        while (row.size() < 120) row += char('a' + row.size() % 26);
        text += row + "\r\n";
    }
    return text;
}

// Every cell of the 80 x 25 screen with its colours and attributes, and the cursor.
std::string screenCells(const Terminal& t) {
    std::string out;
    for (int row = 0; row < screenRows; ++row)
        for (int column = 0; column < screenColumns; ++column) {
            const Cell c = t.cell(row, column);
            out += c.utf8() + c.foreground.describe() + "/" + c.background.describe() + (c.bold ? "b" : "") +
                   (c.reverse ? "r" : "") + ";";
        }
    // With the cursor in the string, a wait for an earlier view ends only once the cursor is back
    // in its place too.
    const Position at = t.cursor();
    return out + " cursor " + std::to_string(at.row) + "," + std::to_string(at.column);
}

// Cells outside the top-left 80 x 25 are blank in the terminal's own colours.
::testing::AssertionResult blankBeyondTheScreen(const Terminal& t) {
    // On a 30 x 100 terminal, rows 0-24 are checked from column 80 and rows 25-29 from column 0.
    // With 80 columns or fewer the inner loop does nothing for the first 25 rows.
    for (int row = 0; row < t.rows(); ++row)
        for (int column = row < screenRows ? screenColumns : 0; column < t.columns(); ++column) {
            const Cell c = t.cell(row, column);
            // Code point 0 and a written blank both count as blank. The background and reverse
            // video are checked as well, because a blank cell still shows those.
            if ((c.codePoint != 0 && c.codePoint != U' ') || c.background.kind != Colour::Kind::terminalDefault ||
                c.reverse)
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " shows '" << c.utf8()
                                                     << "' on " << c.background.describe() << "\n"
                                                     << t.screenText();
        }
    return ::testing::AssertionSuccess();
}

class TerminalSize : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TemporaryFolder;
        // A failed pack is only remembered here; start() asserts on it, so every test that starts
        // a viewer reports the message.
        std::string error;
        if (const auto packed = packDocument(*folder_, "colours", colourDocument(), "Sizes", error))
            viewer_ = *packed;
        else
            packError_ = error;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void start(int rows, int columns, bool waitForTheScreen = true) {
        ASSERT_TRUE(packError_.empty()) << packError_;
        TerminalOptions options = viewerTerminal(viewer_);
        options.rows = rows;
        options.columns = columns;
        // Replaces the terminal of the previous case, so each round of a test's loop has a viewer
        // at its starting position.
        t_.emplace(options);
        ASSERT_TRUE(t_->started()) << t_->startError();
        // On a terminal below 80 x 25 the status row with the cursor at row 24, column 79 does not
        // come up, so callers starting that small pass false.
        if (waitForTheScreen) {
            ASSERT_TRUE(waitForCommandKey(*t_)) << t_->screenText() << t_->standardError();
        }
    }

    Terminal& t() { return *t_; }

    bool showsStatus(const std::string& position) {
        return t().waitUntil([&](const Terminal& s) { return statusPosition(s) == position; });
    }
    // The notice names the program as it was run, the size it needs and the size it has, on
    // one row where that fits and on two otherwise.
    bool showsNotice() {
        const std::string size = std::to_string(t().columns()) + " x " + std::to_string(t().rows());
        const std::string oneLine = "colours needs 80 x 25, this is " + size;
        return t().waitUntil([&](const Terminal& s) {
            const std::string top = trimmed(s.rowText(0)), next = trimmed(s.rowText(1));
            // "colours needs 80 x 25, this is 70 x 20" has 38 characters and is expected on one
            // row of 70 columns. On 24 columns it is split after the comma. The comparison is
            // strict: a text exactly as wide as the terminal is expected on two rows.
            if (int(oneLine.size()) < s.columns()) return top == oneLine && next.empty();
            return top == "colours needs 80 x 25," && next == "this is " + size;
        });
    }
    static std::string trimmed(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

private:
    static inline TemporaryFolder* folder_ = nullptr;
    static inline std::string viewer_;
    static inline std::string packError_;
    std::optional<Terminal> t_;
};

TEST_F(TerminalSize, ALargerTerminalShowsTheScreenTopLeftAndTheRestBlank) {
    struct Case {
        const char* name;
        int startRows, startColumns;  // then resized to 30 x 100 when they differ
    };
    const Case cases[] = {
        {"started at 100 x 30", 30, 100},
        {"grown from 80 x 25 to 100 x 30", 25, 80},
        {"grown from a too small 70 x 20 to 100 x 30", 20, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the 70 x 20 case skips the wait; its first full screen comes after the resize
        // below.
        start(c.startRows, c.startColumns, c.startRows >= screenRows && c.startColumns >= screenColumns);
        if (t().rows() != 30) {
            t().resize(30, 100);
            ASSERT_TRUE(waitForCommandKey(t())) << t().screenText();
        }
        // The title is centred: 37 blanks, 5 letters and 38 blanks make 80 columns.
        EXPECT_TRUE(cellsShow(t(), 0, 0, std::string(37, ' ').append("Sizes").append(38, ' '), 15, 0));
        EXPECT_TRUE(cellsShow(t(), 1, 0, "line 01 ", 11, 4));
        EXPECT_TRUE(cellsShow(t(), 23, 0, "line 23 ", 11, 4));
        EXPECT_EQ(statusPosition(t()), "Row=0001,Col=001");
        EXPECT_TRUE(blankBeyondTheScreen(t()));
        EXPECT_EQ(t().cursor(), (Position{24, 79}));

        // A one-line scroll keeps to the text area.
        t().press(Key::down);
        ASSERT_TRUE(showsStatus("Row=0002,Col=001")) << t().screenText();
        EXPECT_TRUE(cellsShow(t(), 1, 0, "line 02 ", 11, 4));
        EXPECT_TRUE(cellsShow(t(), 23, 0, "line 24 ", 11, 4));
        EXPECT_TRUE(blankBeyondTheScreen(t()));

        t().press(Key::escape);
        ASSERT_EQ(t().waitExit(), 0) << t().standardError();
        EXPECT_EQ(t().cursor(), (Position{24, 0})) << "the shell's prompt goes right below the document";
        EXPECT_TRUE(blankBeyondTheScreen(t()));
        EXPECT_TRUE(sameModes(t().modesBefore(), t().modesAfter().value()));
    }
}

TEST_F(TerminalSize, ASmallerTerminalShowsTheSizeNeededAndGrowingBackRedrawsTheViewExactly) {
    struct Case {
        const char* name;
        int rows, columns;
    };
    // The second and third cases fall short in one dimension only, so a check of just the width or
    // just the height would miss one of them.
    for (const Case& c : {Case{"both smaller", 20, 70}, Case{"one column short", 25, 79}, Case{"one row short", 24, 80},
                          Case{"40 columns: the notice on two rows", 25, 40}, Case{"24 columns", 10, 24}}) {
        SCOPED_TRACE(c.name);
        start(screenRows, screenColumns);
        t().press(Key::pageDown);
        t().press(Key::right);
        // The view is moved away from the start in both directions, so a redraw that fell back to
        // Row=0001,Col=001 would not match.
        ASSERT_TRUE(showsStatus("Row=0023,Col=021")) << t().screenText();
        const std::string view = screenCells(t());

        t().resize(c.rows, c.columns);
        ASSERT_TRUE(showsNotice()) << t().screenText();
        t().press(Key::down);  // dropped while the screen does not fit
        t().press(Key::home);

        t().resize(screenRows, screenColumns);
        // Also proves that the two keys were dropped: Home or Down taking effect late would leave
        // another view than the saved one.
        EXPECT_TRUE(t().waitUntil([&](const Terminal& s) { return screenCells(s) == view; })) << t().screenText();
        t().press(Key::down);
        EXPECT_TRUE(showsStatus("Row=0024,Col=021")) << "keys work again\n" << t().screenText();
    }
}

TEST_F(TerminalSize, AnOpenPromptKeepsItsFieldThroughAResize) {
    struct Case {
        const char* name;
        const char* key;
        int promptRow;
        const char* prompt;
        int fieldAt;
        const char* typed;
        Key end;
        const char* then;  // the status after the end key
    };
    const Case cases[] = {
        {"go to line", "n", 24, "Enter line number:", 19, "12", Key::enter, "Row=0012,Col=001"},
        {"find", "f", 24, "Enter string:", 15, "line 04", Key::enter, "Row=0004,Col=001"},
        {"write or print", "t", 5, "  ENTER:", 9, "copy.txt", Key::escape, "Row=0001,Col=001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(screenRows, screenColumns);
        t().type(c.key);
        ASSERT_TRUE(t().waitForText(c.promptRow, c.prompt)) << t().screenText();
        t().type(c.typed);
        // The cursor stands right after the typed text: for "12" in a field at column 19, that is
        // column 21.
        ASSERT_EQ(t().cursor(), (Position{c.promptRow, c.fieldAt + int(std::string(c.typed).size())}));
        const std::string prompt = screenCells(t());

        t().resize(20, 70);
        ASSERT_TRUE(showsNotice()) << t().screenText();
        t().resize(screenRows, screenColumns);
        ASSERT_TRUE(t().waitUntil([&](const Terminal& s) { return screenCells(s) == prompt; })) << t().screenText();
        // The two blanks after the text must have the field's colours too, so the field itself is
        // redrawn and not just its letters.
        EXPECT_TRUE(cellsShow(t(), c.promptRow, c.fieldAt, std::string(c.typed) + "  ", 0, 7)) << "the field, in 70h";

        // The end key shows that the prompt is still live: Enter acts on the text typed before the
        // resize, and Escape leaves the position at the start.
        t().press(c.end);
        EXPECT_TRUE(showsStatus(c.then)) << t().screenText();
    }
}

TEST_F(TerminalSize, EscStillEndsTheViewerWhileTheTerminalIsTooSmall) {
    start(screenRows, screenColumns);
    t().resize(20, 70);
    // Waiting for the notice first makes sure that Escape reaches the viewer in its too-small
    // state, not before it has handled the resize.
    ASSERT_TRUE(showsNotice()) << t().screenText();
    t().press(Key::escape);
    ASSERT_EQ(t().waitExit(), 0) << t().standardError();
    EXPECT_TRUE(sameModes(t().modesBefore(), t().modesAfter().value()));
}

}  // namespace
}  // namespace selfdoc::e2e
