// The command loop as a user meets it: the first screen, keys that do nothing, and Esc.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/document_text.h"
#include "tests/support/test_rig.h"
#include "viewer/commands/bookmarks.h"
#include "viewer/commands/goto_line.h"
#include "viewer/commands/movement.h"
#include "viewer/commands/quit.h"
#include "viewer/commands/text_search.h"
#include "viewer/commands/write_document.h"
#include "viewer/loop/command_loop.h"

namespace selfdoc {
namespace {

using namespace test;

// Drives the command loop through a TestRig, which takes a document and a list of keys, and reads
// the resulting screens back as text rows and attributes. Most screen checks use lastScreen(); the
// Esc test reads rig.video instead, which holds what is left once the loop has ended. The key
// table tests go below the loop as well, asking handlerFor and readCommandKey directly. The
// expected status row fills all 80 columns, with "Row=" starting in column 63.
const std::string statusText =
    "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0001,Col=001 ";

TEST(CommandLoop, FirstScreenShowsTitleTwentyThreeLinesAndStatus) {
    TestRig rig(numberedLines(1, 31), "A title");
    rig.run({});
    const VideoBuffer& screen = rig.lastScreen();
    // A title of 7 characters leaves 73 free columns; half of that, rounded down, is the 36 spaces
    // before it.
    EXPECT_EQ(rowText(screen, 0), paddedRow(std::string(36, ' ') + "A title"));
    EXPECT_EQ(uniformAttribute(screen, 0, 0), 0x0F);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(rowText(screen, row), paddedRow("line " + std::to_string(row)));
    EXPECT_EQ(uniformAttribute(screen, 1, 23), 0x07);
    EXPECT_EQ(rowText(screen, 24), statusText);
    EXPECT_EQ(uniformAttribute(screen, 24, 24), 0x0F);
    EXPECT_EQ(rig.lastCursor().row, 24);
    EXPECT_EQ(rig.lastCursor().column, 79);
}

TEST(CommandLoop, StartingColourFillsTheTextArea) {
    TestRig rig("~1Eyellow on blue\r\nstill yellow\r\n");
    rig.run({});
    const VideoBuffer& screen = rig.lastScreen();
    EXPECT_EQ(rowText(screen, 1), paddedRow("yellow on blue"));
    // The code stands before any text, so the empty rows 3 to 23 must take 1Eh too.
    EXPECT_EQ(uniformAttribute(screen, 1, 23), 0x1E);
}

TEST(CommandLoop, ColourChangedLaterHoldsFromThatLineOn) {
    TestRig rig("plain\r\n~4Fred\r\nafter\r\n");
    rig.run({});
    const VideoBuffer& screen = rig.lastScreen();
    EXPECT_EQ(uniformAttribute(screen, 1, 1), 0x07);
    // Two hex digits describe one cell, so six of them cover the three letters of "red".
    EXPECT_EQ(rowAttributes(screen, 2).substr(0, 6), "4F4F4F");
    EXPECT_EQ(rowAttributes(screen, 3).substr(0, 10), "4F4F4F4F4F");
    EXPECT_EQ(uniformAttribute(screen, 4, 23), 0x07);  // cleared before the code was drawn
    EXPECT_EQ(rig.viewer.state.currentAttribute, 0x4F);
}

TEST(CommandLoop, EmptyDocumentDrawsNothingAndShowsRowOne) {
    TestRig rig("");
    rig.run({});
    const VideoBuffer& screen = rig.lastScreen();
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(rowText(screen, row), std::string(80, ' '));
    EXPECT_EQ(rowText(screen, 24).substr(63, 8), "Row=0001");
}

TEST(CommandLoop, KeysOutsideTheTableAreDroppedWithoutRedrawing) {
    TestRig rig(numberedLines(1, 6));
    // Two of these carry scan code 00h with a non-zero character: the character alone must not
    // find a command. The typed '1' must not act as a bookmark key either.
    const Key ignored[] = {keys::typed('x'), keys::typed('Q'), keys::typed('1'), keys::ctrlBreak, {0, 0x85}, {0, 0x86},
                           {0, 0x54},  {0, 0x5D},  {0xE0, 0x00}, {0xC3, 0x00}};
    rig.run(std::vector<Key>(std::begin(ignored), std::end(ignored)));
    const auto& waits = rig.keys.waits();
    // waits[0] is the screen before the first key and waits[k] the one after key k, so the loop
    // below needs one wait more than there are keys.
    ASSERT_GT(waits.size(), std::size(ignored));
    // Revisions are compared because a redraw of the same view would show the same text and go
    // unnoticed.
    for (size_t k = 1; k <= std::size(ignored); ++k)
        EXPECT_EQ(waits[k].screen.revision(), waits[0].screen.revision()) << "key " << k;
}

TEST(CommandLoop, EscLeavesTheDocumentAndABlankStatusRow) {
    TestRig rig(numberedLines(1, 4), "T");
    rig.run({keys::esc});
    EXPECT_EQ(rowText(rig.video, 1), paddedRow("line 1"));
    EXPECT_EQ(rowText(rig.video, 0).substr(39, 1), "T");
    EXPECT_EQ(rowText(rig.video, 24), std::string(80, ' '));
    EXPECT_EQ(uniformAttribute(rig.video, 24, 24), 0x07);
    EXPECT_EQ(rig.video.cursor().row, 23);
    EXPECT_EQ(rig.video.cursor().column, 0);
}

TEST(CommandKeyTable, ScanCodesNameTheirHandlers) {
    // The function keys run from 3Bh to 44h, ten codes in a row; 3Ah and 45h, just outside, must
    // have no handler.
    const struct {
        uint8_t scan;
        Handler handler;
    } table[] = {
        {0x4B, moveLeft},  {0x4D, moveRight},     {0x47, moveHome}, {0x4F, moveEnd},   {0x01, quit},
        {0x49, pageUp},    {0x51, pageDown},      {0x50, lineDown}, {0x48, lineUp},    {0x14, writeDocument},
        {0x21, find},      {0x2E, findAgain},     {0x31, goToLine}, {0x3B, jumpToBookmarkOfKey},
        {0x44, jumpToBookmarkOfKey},  // F10, the last of the function keys
        {0x3A, nullptr},   {0x45, nullptr},       {0x1C, nullptr},  {0x00, nullptr},
    };
    for (const auto& row : table) EXPECT_EQ(handlerFor(row.scan), row.handler) << int(row.scan);
}

TEST(CommandKeyTable, EachFunctionKeyReachesItsOwnMarker) {
    // Line k holds the marker of F(k): F1 ... F9 the markers 1 ... 9, F10 the marker 0.
    std::string text = "top\r\n";
    for (int n = 1; n <= 10; ++n) text += "~#" + std::to_string(n % 10) + "line\r\n";
    for (int n = 1; n <= 10; ++n) {
        // A fresh rig lets each jump start from the opening view, not from where the previous key
        // left it.
        TestRig rig(text);
        rig.run({keys::function(n)});
        EXPECT_EQ(rig.viewer.state.topLine, n) << "F" << n;
    }
}

TEST(CommandKeyTable, OnlyTheScanCodeCounts) {
    // t, T, Ctrl+T and Alt+T all carry scan code 14h; Ctrl+C carries C's 2Eh.
    TestRig rig("x\r\n");
    rig.keys.add({{'t', 0x14}, {'T', 0x14}, {0x14, 0x14}, {0x00, 0x14}, {0x03, 0x2E}});
    // Each call takes one key from the queue, so these four use up the T variants and leave Ctrl+C
    // for the last check.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(readCommandKey(rig.viewer), writeDocument);
    EXPECT_EQ(readCommandKey(rig.viewer), findAgain);
}

}  // namespace
}  // namespace selfdoc
