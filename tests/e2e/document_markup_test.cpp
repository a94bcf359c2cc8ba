// A packed document's colour codes, tildes, markers and code page 437 bytes as a real terminal shows them.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// Palette indices of the CGA colours used below.
constexpr int black = 0, red = 1, brown = 3, blue = 4, lightGrey = 7, yellow = 11, white = 15;

TEST(DocumentMarkup, ColoursTildesMarkersAndGlyphsReachTheTerminal) {
    const std::string text =
        "~1EYellow on blue\r\n"
        "Tilde ~~, marker~#5 gone, one digit ~4x\r\n"
        "~4FWhite on red ~07grey\r\n"
        "\xC9\xCD\xBB \x01 \x18\x19\x1A\x1B\r\n"
        "~e6lower-case digits\r\n";
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "markup", text, "Colours");

    Terminal t(viewerTerminal(viewer));
    ASSERT_TRUE(t.started()) << t.startError();
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();

    // Title "Colours" centred: (80 - 7) / 2 = 36 blanks before it.
    EXPECT_TRUE(rowShows(t, 0, std::string(36, ' ') + "Colours", white, black));
    // The starting colour 1Eh clears the text area in yellow on blue before the first line is drawn.
    EXPECT_TRUE(rowShows(t, 1, "Yellow on blue", yellow, blue));
    EXPECT_TRUE(rowShows(t, 2, "Tilde ~, marker gone, one digit 4x", yellow, blue));
    EXPECT_TRUE(cellsShow(t, 3, 0, "White on red ", white, red));
    EXPECT_TRUE(cellsShow(t, 3, 13, "grey", lightGrey, black));
    EXPECT_TRUE(cellsShow(t, 3, 17, std::string(63, ' '), yellow, blue));
    EXPECT_TRUE(cellsShow(t, 4, 0, "╔═╗ ☺ ↑↓→←", lightGrey, black));
    EXPECT_TRUE(cellsShow(t, 4, 10, std::string(70, ' '), yellow, blue));
    // Background E is yellow and foreground 6 brown, lower-case digits too.
    EXPECT_TRUE(cellsShow(t, 5, 0, "lower-case digits", brown, yellow));
    for (int row = 6; row <= 23; ++row) EXPECT_TRUE(rowShows(t, row, "", yellow, blue));
    EXPECT_TRUE(rowShows(t, 24, "Esc=Quit,T=Print,F=Find,C=Cont,Keys=↑,↓,→,←,PgUp,PgDn,Home,End,Row=0001,Col=001 ",
                         white, black));
}

}  // namespace
}  // namespace selfdoc::e2e
