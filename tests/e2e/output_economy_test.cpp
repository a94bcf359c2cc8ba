// The terminal is sent only what changed: nothing for a view redrawn unchanged, a scroll for one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// The printable characters among the bytes once control sequences are taken out: the cells drawn.
std::string cellData(std::string_view bytes) {
    std::string cells;
    for (size_t k = 0; k < bytes.size(); ++k) {
        const auto b = uint8_t(bytes[k]);
        if (b == 0x1B && k + 1 < bytes.size() && bytes[k + 1] == '[') {
            // Skips parameter bytes up to the final byte, one from 0x40 to 0x7E, and leaves k on
            // it for the outer loop to step over. In ESC [ 12 H the skip starts at '1' and stops
            // at 'H'. A sequence cut off by the end of the bytes runs k to the size, which ends
            // the outer loop too.
            for (k += 2; k < bytes.size() && !(uint8_t(bytes[k]) >= 0x40 && uint8_t(bytes[k]) <= 0x7E); ++k) {
            }
        } else if (b == 0x1B && k + 1 < bytes.size()) {
            ++k;  // ESC and one byte (ESC ( B takes the B as well)
            if ((bytes[k] == '(' || bytes[k] == ')') && k + 1 < bytes.size()) ++k;
        } else if (b >= 0x20) {
            // Blanks count as drawn cells, and each byte of a multi-byte glyph is kept. Carriage
            // returns, line feeds and backspaces lie below 0x20 and are dropped.
            cells += char(b);
        }
    }
    return cells;
}

// GoogleTest builds a new fixture for each test, so a test may change options without touching the
// next one. The change must come before the Terminal is constructed from them.
struct OutputEconomy : ::testing::Test {
    TerminalOptions options = viewerTerminal(shippedViewer);
    std::vector<std::string> lines = linesOf(readFile(sourceFile("content/manual.txt")));

    // The bytes the viewer sent for one key.
    static std::string bytesFor(Terminal& t, const std::function<void(Terminal&)>& press) {
        // The count before the press is the offset in the whole output where the answer to this
        // key begins. Whatever arrives after press returns is missed, so press has to do its own
        // waiting.
        const size_t before = t.totalBytes();
        press(t);
        return t.output().substr(before);
    }

    // Presses the key and waits until the status row, drawn last, shows the top line's number.
    static void pressAndSee(Terminal& t, Key key, int row) {
        t.press(key);
        char position[32];
        // The column is fixed at 001, so this wait ends only for a view that is not shifted
        // sideways.
        std::snprintf(position, sizeof position, "Row=%04d,Col=001", row);
        t.waitUntil([&](const Terminal& s) { return statusPosition(s) == position; });
    }

    // Rows 1-23 show the manual from line `top` on.
    ::testing::AssertionResult showsFrom(const Terminal& t, size_t top) {
        for (int row = 1; row <= 23; ++row) {
            // top counts from 0 while the status row counts from 1: with top 22, screen row 1 must
            // hold lines[22], which the status row calls Row=0023. Rows past the manual's end must
            // be blank.
            const size_t line = top + size_t(row - 1);
            std::string wanted = line < lines.size() ? shownText(lines[line]) : "";
            // Cuts a longer line at the right edge and pads a shorter one, so leftovers of an
            // earlier line after the text are caught as well.
            wanted.resize(80, ' ');
            if (t.rowText(row) != wanted)
                return ::testing::AssertionFailure() << "row " << row << " is not line " << line << "\n" << t.screenText();
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(OutputEconomy, RedrawingAnUnchangedViewSendsNoCells) {
    options.quietTime = Milliseconds{300};  // a late byte would count for the next key
    Terminal t(options);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    struct Case {
        const char* name;
        std::function<void(Terminal&)> setUp;
        std::function<void(Terminal&)> press;
    };
    const auto none = [](Terminal&) {};
    // The cases share one terminal, so their order matters. The first four stay on the first page;
    // the setup of the PgDn case presses End, and the last two cases rely on still being there.
    const std::vector<Case> cases = {
        {"Left at offset 0", none, [](Terminal& s) { s.press(Key::left); }},
        {"Home on the first page", none, [](Terminal& s) { s.press(Key::home); }},
        {"PgUp on the first page", none, [](Terminal& s) { s.press(Key::pageUp); }},
        {"F1 where marker 1 is the only one, on the top line", [](Terminal& s) { s.press(Key::f1); },
         [](Terminal& s) { s.press(Key::f1); }},
        {"PgDn on the last page", [](Terminal& s) { s.press(Key::end); }, [](Terminal& s) { s.press(Key::pageDown); }},
        {"End on the last page", none, [](Terminal& s) { s.press(Key::end); }},
        {"Down on the last page", none, [](Terminal& s) { s.press(Key::down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the snapshot and outside bytesFor, so what the setup draws is not held
        // against the measured key.
        c.setUp(t);
        const std::string before = t.screenText();
        const std::string sent = bytesFor(t, c.press);
        EXPECT_EQ(t.screenText(), before);
        EXPECT_EQ(cellData(sent), "") << sent.size() << " bytes";
        // A move such as ESC [ 25 ; 80 H takes 8 bytes, well within the limit.
        EXPECT_LE(sent.size(), 16u) << "no more than a cursor move";
        RecordProperty(std::string("bytes, ") + c.name, int(sent.size()));
    }
}

class ScrollOnTerminal : public OutputEconomy, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScrollOnTerminal, OneLineScrollsUseTheTerminalsScrollingNotARepaint) {
    options.term = GetParam();
    Terminal t(options);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    const size_t firstScreen = t.totalBytes();

    const size_t pageDown = bytesFor(t, [](Terminal& s) { pressAndSee(s, Key::pageDown, 23); }).size();
    ASSERT_TRUE(showsFrom(t, 22));

    constexpr int steps = 12;
    size_t down = 0, up = 0;
    for (int k = 1; k <= steps; ++k) {
        // The first Down waits for Row=0024 and must then show the manual from index 23; the
        // twelfth ends at Row=0035.
        const std::string sent = bytesFor(t, [&](Terminal& s) { pressAndSee(s, Key::down, 23 + k); });
        // The text area is 23 rows of 80, or 1840 cells, so the limit leaves no room for redrawing
        // a full page of text.
        EXPECT_LT(sent.size(), 300u) << "Down " << k;
        down += sent.size();
        ASSERT_TRUE(showsFrom(t, size_t(22 + k))) << "after Down " << k;
    }
    // Retraces the Downs: k runs from 11 to 0, twelve Ups that wait for Row=0034 down to Row=0023.
    for (int k = steps - 1; k >= 0; --k) {
        const std::string sent = bytesFor(t, [&](Terminal& s) { pressAndSee(s, Key::up, 23 + k); });
        EXPECT_LT(sent.size(), 300u) << "Up to " << k;
        up += sent.size();
        ASSERT_TRUE(showsFrom(t, size_t(22 + k))) << "after Up to " << k;
    }
    EXPECT_EQ(statusPosition(t), "Row=0023,Col=001");
    // The average is rounded down before it is tripled: 1200 bytes for 12 Downs give 100, so the
    // page must have cost more than 300.
    EXPECT_LT(down / steps * 3, pageDown) << "a Down costs far less than a page";
    EXPECT_LT(up / steps * 3, pageDown) << "an Up costs far less than a page";

    RecordProperty("first_screen_bytes", int(firstScreen));
    RecordProperty("page_down_bytes", int(pageDown));
    RecordProperty("bytes_per_down", int(down / steps));
    RecordProperty("bytes_per_up", int(up / steps));
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, ScrollOnTerminal,
                         ::testing::Values("xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux",
                                           "vt220", "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so screen-256color becomes screen_256color.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace selfdoc::e2e
