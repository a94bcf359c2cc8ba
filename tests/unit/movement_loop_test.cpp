// Moving through a document in the command loop: the screens the movement keys leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/line_renderer.h"
#include "tests/support/document_text.h"
#include "tests/support/test_rig.h"
#include "viewer/commands/movement.h"
#include "viewer/screen_frame.h"

namespace selfdoc {
namespace {

using namespace test;

// The screen the loop's full redraw draws for this state, on a fresh viewer.
VideoBuffer redrawnScreen(const std::string& text, ViewerState state) {
    TestRig rig(text, "Title");
    rig.viewer.state = state;
    redraw(rig.viewer);
    return rig.video;
}

void expectSameScreen(const VideoBuffer& seen, const VideoBuffer& wanted, const std::string& what) {
    for (int row = 0; row < screenRows; ++row) {
        EXPECT_EQ(rowText(seen, row), rowText(wanted, row)) << what << ", row " << row;
        EXPECT_EQ(rowAttributes(seen, row), rowAttributes(wanted, row)) << what << ", row " << row;
    }
}

// 60 lines in one colour: short lines, empty lines, lines with markup past the offset, long lines.
std::string mixedDocument() {
    std::string text = "~1E" + std::string(100, '=') + "\n";
    for (int i = 1; i < 60; ++i) {
        switch (i % 4) {
        case 0: text += "short " + std::to_string(i) + "\n"; break;
        case 1: text += std::string(22, '.') + "~~tilde ~#1marker " + std::to_string(i) + "\n"; break;
        case 2: text += std::string(130, char('a' + i % 26)) + "\n"; break;
        default: text += "\n"; break;
        }
    }
    return text;
}

TEST(MovementLoop, DownAndUpLeaveTheScreenAFullRedrawWouldDraw) {
    const std::string text = mixedDocument();  // last page top: 37
    struct Step {
        Key key;
        int16_t topLine, columnOffset;
    };
    const Step steps[] = {
        {keys::right, 0, 20}, {keys::down, 1, 20}, {keys::down, 2, 20}, {keys::down, 3, 20},
        {keys::up, 2, 20},    {keys::up, 1, 20},   {keys::end, 37, 0},  {keys::up, 36, 0},
        {keys::down, 37, 0},  {keys::down, 37, 0}, {keys::right, 37, 20}, {keys::up, 36, 20},
    };
    TestRig rig(text, "Title");
    std::vector<Key> script;
    for (const Step& step : steps) script.push_back(step.key);
    rig.run(script);

    const auto& waits = rig.keys.waits();
    ASSERT_GT(waits.size(), std::size(steps));
    for (size_t k = 0; k < std::size(steps); ++k) {
        const Step& step = steps[k];
        const std::string what = "after key " + std::to_string(k + 1);
        expectSameScreen(waits[k + 1].screen, redrawnScreen(text, {step.topLine, step.columnOffset, 0x1E}), what);
        EXPECT_EQ(waits[k + 1].cursor.row, 24) << what;
        EXPECT_EQ(waits[k + 1].cursor.column, 79) << what;
    }
}

TEST(MovementLoop, BeyondTheLastPageUpScrollsAsARedrawWouldDraw) {
    // As a go to line can leave the view: topLine 50 of 60 lines, past the last page top 37.
    const std::string text = mixedDocument();
    TestRig rig(text, "Title");
    rig.viewer.state = {50, 20, 0x1E};
    redraw(rig.viewer);

    const struct {
        ReEntry (*press)(Viewer&);
        int16_t topLine;
    } steps[] = {{lineDown, 50}, {lineUp, 49}, {lineUp, 48}, {lineDown, 48}};
    for (const auto& step : steps) {
        ASSERT_EQ(step.press(rig.viewer), ReEntry::status);
        drawStatus(rig.viewer);
        ASSERT_EQ(rig.viewer.state.topLine, step.topLine);
        expectSameScreen(rig.video, redrawnScreen(text, {step.topLine, 20, 0x1E}),
                         "topLine " + std::to_string(step.topLine));
    }
}

TEST(MovementLoop, PageUpAndUpAtTheTopDrawNothingAtAll) {
    TestRig rig(numberedLines(0, 40));
    rig.run({keys::pageUp, keys::up, keys::down, keys::up, keys::up, keys::pageUp});
    const auto& waits = rig.keys.waits();
    ASSERT_GE(waits.size(), 7u);
    // Every cell write or scroll counts a revision: an unchanged count means nothing was drawn.
    for (size_t k : {1u, 2u}) EXPECT_EQ(waits[k].screen.revision(), waits[0].screen.revision()) << "key " << k;
    for (size_t k : {5u, 6u}) EXPECT_EQ(waits[k].screen.revision(), waits[4].screen.revision()) << "key " << k;
    EXPECT_NE(waits[3].screen.revision(), waits[0].screen.revision());
    expectSameScreen(waits[4].screen, waits[0].screen, "Down then Up");
}

TEST(MovementLoop, TheTopOfTheDocumentShowsInTheColourHomeOrTheLastDrawingLeaves) {
    // Line 30 turns the text white on red; with a starting colour line 0 sets yellow on blue.
    const std::string plain = numberedLines(0, 30) + "~4Fline 30\n" + numberedLines(31, 60);
    const std::string starting = "~1E" + plain;
    std::vector<Key> pageDownThenUps{keys::pageDown};
    pageDownThenUps.insert(pageDownThenUps.end(), 22, keys::up);
    const struct {
        const char* what;
        const std::string& text;
        std::vector<Key> keys;
        std::string row1, row23;
    } cases[] = {
        {"plain text at start", plain, {}, attributeRun(80, 0x07), attributeRun(80, 0x07)},
        {"plain text, PgDn then Home", plain, {keys::pageDown, keys::home}, attributeRun(80, 0x4F),
         attributeRun(80, 0x4F)},
        {"starting colour, PgDn then Home", starting, {keys::pageDown, keys::home}, attributeRun(80, 0x1E),
         attributeRun(80, 0x1E)},
        // PgUp and Up clear in the colour last drawn; line 0's code colours only what follows it.
        {"starting colour, PgDn then PgUp", starting, {keys::pageDown, keys::pageUp},
         attributeRun(6, 0x1E) + attributeRun(74, 0x4F), attributeRun(7, 0x1E) + attributeRun(73, 0x4F)},
        {"starting colour, PgDn then Up to the top", starting, pageDownThenUps,
         attributeRun(6, 0x1E) + attributeRun(74, 0x4F), attributeRun(80, 0x1E)},
    };
    for (const auto& c : cases) {
        TestRig rig(c.text);
        rig.run(c.keys);
        const VideoBuffer& screen = rig.lastScreen();
        EXPECT_EQ(rowText(screen, 1), paddedRow("line 0")) << c.what;
        EXPECT_EQ(rowAttributes(screen, 1), c.row1) << c.what;
        EXPECT_EQ(rowAttributes(screen, 23), c.row23) << c.what;
        EXPECT_EQ(rowText(screen, 24).substr(63, 16), "Row=0001,Col=001") << c.what;
    }
}

TEST(MovementLoop, ScrollOpensItsRowInTheColourTheLastDrawingLeft) {
    // Line 22, the last of the first page, turns the text green; line 23 turns it cyan on blue.
    const std::string text = numberedLines(0, 22) + "~2Ared\n~5Bx\n" + numberedLines(24, 40);
    TestRig rig(text);
    rig.run({keys::down, keys::up});
    const auto& waits = rig.keys.waits();
    ASSERT_GE(waits.size(), 3u);

    const VideoBuffer& first = waits[0].screen;
    EXPECT_EQ(rowAttributes(first, 23), attributeRun(3, 0x2A) + attributeRun(77, 0x07));

    const VideoBuffer& afterDown = waits[1].screen;
    EXPECT_EQ(rowAttributes(afterDown, 22), attributeRun(3, 0x2A) + attributeRun(77, 0x07));
    EXPECT_EQ(rowText(afterDown, 23), paddedRow("x"));
    EXPECT_EQ(rowAttributes(afterDown, 23), attributeRun(1, 0x5B) + attributeRun(79, 0x2A));
    EXPECT_EQ(rowText(afterDown, 24).substr(63, 8), "Row=0002");

    const VideoBuffer& afterUp = waits[2].screen;
    EXPECT_EQ(rowText(afterUp, 1), paddedRow("line 0"));
    EXPECT_EQ(rowAttributes(afterUp, 1), attributeRun(80, 0x5B));
    EXPECT_EQ(rowAttributes(afterUp, 2), attributeRun(80, 0x07));
    EXPECT_EQ(rowText(afterUp, 23), paddedRow("red"));
    EXPECT_EQ(rowAttributes(afterUp, 23), attributeRun(3, 0x2A) + attributeRun(77, 0x07));
    EXPECT_EQ(rowText(afterUp, 24).substr(63, 8), "Row=0001");
}

}  // namespace
}  // namespace selfdoc
