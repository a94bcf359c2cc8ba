// The movement keys on their own: where each one leaves the view and where the loop goes next.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "document/line_renderer.h"
#include "tests/support/document_text.h"
#include "tests/support/test_rig.h"
#include "viewer/commands/movement.h"
#include "viewer/screen_frame.h"

namespace selfdoc {
namespace {

using namespace test;

struct Press {
    ReEntry (*handler)(Viewer&);
    const char* name;
};
const Press Left{moveLeft, "Left"}, Right{moveRight, "Right"}, Home{moveHome, "Home"}, End{moveEnd, "End"},
    PgUp{pageUp, "PgUp"}, PgDn{pageDown, "PgDn"}, Down{lineDown, "Down"}, Up{lineUp, "Up"};

const char* nameOf(ReEntry next) {
    switch (next) {
    case ReEntry::home: return "home";
    case ReEntry::redraw: return "redraw";
    case ReEntry::status: return "status";
    case ReEntry::key: return "key";
    case ReEntry::quit: return "quit";
    }
    return "?";
}

constexpr int16_t widestOffset = std::numeric_limits<int16_t>::max();

TEST(Movement, EachKeyMovesTheViewAndNamesWhereTheLoopGoesNext) {
    using enum ReEntry;
    struct Case {
        int lines;  // text lines in the document
        int16_t topLine, columnOffset;
        Press press;
        int16_t wantTopLine, wantOffset;
        ReEntry wantNext;
    };
    const Case cases[] = {
        // An empty document and documents of one page: nothing ever leaves line 0 on row 1.
        {0, 0, 0, Down, 0, 0, status},
        {0, 0, 0, Up, 0, 0, key},
        {0, 0, 0, PgDn, 0, 0, redraw},
        {0, 0, 0, PgUp, 0, 0, key},
        {0, 0, 0, End, 0, 0, redraw},
        {0, 0, 0, Home, 0, 0, home},
        {22, 0, 0, Down, 0, 0, status},
        {22, 0, 0, End, 0, 0, redraw},
        {22, 0, 0, PgDn, 0, 0, redraw},
        {22, 5, 0, PgUp, 0, 0, redraw},  // topLine 5 as a go to line leaves it
        {22, 5, 0, Down, 5, 0, status},
        {22, 5, 0, Up, 4, 0, status},
        {23, 0, 0, End, 0, 0, redraw},
        {23, 0, 0, PgDn, 0, 0, redraw},
        {23, 0, 0, Down, 0, 0, status},
        // 24 lines: the last page starts at line 1.
        {24, 0, 0, End, 1, 0, redraw},
        {24, 0, 0, PgDn, 1, 0, redraw},
        {24, 0, 0, Down, 1, 0, status},
        {24, 1, 0, Down, 1, 0, status},
        {24, 1, 0, Up, 0, 0, status},
        // 100 lines: the last page starts at line 77.
        {100, 0, 40, PgDn, 22, 40, redraw},
        {100, 70, 40, PgDn, 77, 40, redraw},
        {100, 77, 0, PgDn, 77, 0, redraw},  // the last page is drawn again
        {100, 90, 0, PgDn, 77, 0, redraw},  // beyond the last page: pulled back to it
        {100, 90, 40, End, 77, 0, redraw},
        {100, 0, 40, End, 77, 0, redraw},
        {100, 0, 40, PgUp, 0, 40, key},
        {100, 1, 40, PgUp, 0, 40, redraw},
        {100, 22, 0, PgUp, 0, 0, redraw},
        {100, 23, 0, PgUp, 1, 0, redraw},
        {100, 77, 40, Home, 0, 0, home},
        {100, 0, 40, Down, 1, 40, status},
        {100, 76, 0, Down, 77, 0, status},
        {100, 77, 0, Down, 77, 0, status},
        {100, 90, 0, Down, 90, 0, status},  // beyond the last page Down stops...
        {100, 90, 0, Up, 89, 0, status},    // ...while Up still scrolls
        {100, 1, 40, Up, 0, 40, status},
        {100, 0, 40, Up, 0, 40, key},
        // Sideways, in steps of 20 between 0 and 1020; offsets above it as a bookmark jump leaves them.
        {100, 5, 0, Right, 5, 20, redraw},
        {100, 5, 1000, Right, 5, 1020, redraw},
        {100, 5, 1001, Right, 5, 1020, redraw},
        {100, 5, 1020, Right, 5, 1020, redraw},
        {100, 5, 1500, Right, 5, 1020, redraw},
        {100, 5, widestOffset, Right, 5, 1020, redraw},
        {100, 5, 1020, Left, 5, 1000, redraw},
        {100, 5, 1500, Left, 5, 1480, redraw},
        {100, 5, 20, Left, 5, 0, redraw},
        {100, 5, 15, Left, 5, 0, redraw},
        {100, 5, 0, Left, 5, 0, redraw},
    };
    for (const Case& c : cases) {
        TestRig rig(numberedLines(0, c.lines));
        rig.viewer.state.topLine = c.topLine;
        rig.viewer.state.columnOffset = c.columnOffset;
        const ReEntry next = c.press.handler(rig.viewer);
        const std::string what = std::to_string(c.lines) + " lines, " + c.press.name + " from topLine " +
                                 std::to_string(c.topLine) + ", offset " + std::to_string(c.columnOffset);
        EXPECT_EQ(rig.viewer.state.topLine, c.wantTopLine) << what;
        EXPECT_EQ(rig.viewer.state.columnOffset, c.wantOffset) << what;
        EXPECT_STREQ(nameOf(next), nameOf(c.wantNext)) << what;
    }
}

void mark(VideoBuffer& video, uint8_t row, uint8_t column) {
    video.setCursor(row, column);
    video.writeCell('#', 0x4E, 1);
}

TEST(Movement, DownAndUpMoveTheTextAreaInsteadOfRedrawingIt) {
    TestRig rig(numberedLines(0, 100), "Title");
    redraw(rig.viewer);
    mark(rig.video, 0, 79);  // on the title row
    mark(rig.video, 5, 79);  // on the text area, past the end of its line

    lineDown(rig.viewer);
    EXPECT_EQ(rowText(rig.video, 4), std::string("line 4") + std::string(73, ' ') + "#");
    EXPECT_EQ(rowText(rig.video, 23), "line 23" + std::string(73, ' '));
    EXPECT_EQ(rig.video.at(0, 79).character, '#');

    lineUp(rig.viewer);
    EXPECT_EQ(rowText(rig.video, 5), std::string("line 4") + std::string(73, ' ') + "#");
    EXPECT_EQ(rowText(rig.video, 1), "line 0" + std::string(74, ' '));
    EXPECT_EQ(rig.video.at(0, 79).character, '#');
}

}  // namespace
}  // namespace selfdoc
