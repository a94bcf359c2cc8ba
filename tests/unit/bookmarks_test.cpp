// Bookmark jumps: the marker scan, the order of the jumps, and the view they leave.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "viewer/commands/bookmarks.h"
#include "document/markup.h"
#include "tests/support/document_text.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using namespace test;

TEST(Bookmarks, MarkerScanOfOneLine) {
    struct Case {
        const char* line;
        uint8_t c;
        uint16_t from;                // byte of the line the scan starts on
        std::optional<uint16_t> at;  // byte of the marker's tilde
    };
    const Case cases[] = {
        {"~#1", '1', 0, 0},
        {"ab~#1", '1', 0, 2},
        {"~#1", '2', 0, std::nullopt},
        {"~#2~#1", '1', 0, 3},
        {"~#1 ~#1", '1', 1, 4},              // a scan begun inside a marker skips it
        {"~~#1", '1', 0, std::nullopt},      // an escaped tilde, then text
        {"~~#1", '1', 1, 1},                 // begun on the second tilde: a marker
        {"~#~#1", '1', 0, 2},                // the marker byte, a tilde, is examined again
        {"~#~~#1", '1', 0, std::nullopt},    // ... and here pairs with the next tilde
        {"~#~#~#1", '1', 0, 4},
        {"~##1", '1', 0, std::nullopt},
        {"~A~#1", '1', 0, 2},
        {"~1F~#1", '1', 0, 3},
        {"#1", '1', 0, std::nullopt},
        {"~#", '1', 0, std::nullopt},        // the CR ends the line, it is no marker byte
        {"a~", '1', 0, std::nullopt},
        {"~", '1', 0, std::nullopt},
        {"~#0", '0', 0, 0},
        {"", '1', 0, std::nullopt},
    };
    for (const Case& c : cases) {
        TestRig rig(documentOf({c.line, "~#1"}));
        const uint16_t start = rig.image.lineStart(0);
        const auto read = [&](uint16_t address) { return readMarkupAt(rig.image, address); };
        const std::optional<uint16_t> tilde = findMarker(read, uint16_t(start + c.from), c.c);
        std::optional<uint16_t> at;
        if (tilde) at = uint16_t(*tilde - start);
        EXPECT_EQ(at, c.at) << '"' << c.line << "\" from " << c.from;
    }
}

struct View {
    int16_t topLine, columnOffset;
    friend bool operator==(const View&, const View&) = default;
};

std::ostream& operator<<(std::ostream& out, const View& view) {
    return out << "(" << view.topLine << ", " << view.columnOffset << ")";
}

// The views after each press of the key for marker c.
std::vector<View> presses(TestRig& rig, uint8_t c, int count) {
    std::vector<View> out;
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(jumpToBookmark(rig.viewer, c), ReEntry::redraw);
        out.push_back({rig.viewer.state.topLine, rig.viewer.state.columnOffset});
    }
    return out;
}

TEST(Bookmarks, PressesVisitTheMarkersInOrderAndWrap) {
    const std::string longLine = std::string(32767, 'y') + "~#1" + "y~#1";  // tildes at 32767 and 32771
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        View from;
        uint8_t c;
        std::vector<View> views;
    };
    const Case cases[] = {
        {"every marker, several on a line, then from the top again (line 0 excepted)",
         {"~#1 zero", "plain", "a~#1b~#1c", "x", "~#1 four"}, {0, 0}, '1',
         {{2, 1}, {2, 5}, {4, 0}, {2, 1}}},
        {"a single marker: every press stays there", {"a", "b", "c ~#1"}, {1, 0}, '1', {{2, 2}, {2, 2}}},
        {"no marker of the key leaves the view", {"a", "~#1", "~#4"}, {1, 3}, '5', {{1, 3}}},
        {"F10 looks for 0", {"a", "~#1", "~#0"}, {0, 0}, '0', {{2, 0}}},
        {"a marker in line 0 after the first shown byte", {"ab~#1", "c"}, {0, 0}, '1', {{0, 2}, {0, 2}}},
        {"a document that begins with its marker cannot reach it", {"~#1", "c"}, {0, 0}, '1', {{0, 0}}},
        {"an escaped tilde before hash and digit is no marker", {"a", "b", "~~#1"}, {1, 0}, '1', {{1, 0}}},
        {"unless the view's offset is on its first tilde", {"a", "b", "~~#1"}, {2, 0}, '1', {{2, 1}}},
        {"from the end-of-text entry the wrap covers lines 1 on", {"a", "~#1", "b"}, {3, 0}, '1', {{1, 0}}},
        {"a tilde at byte 32767 is the largest offset; one beyond cannot be shown and is passed over",
         {"a", longLine, "~#1"}, {0, 0}, '1', {{1, 32767}, {2, 0}, {1, 32767}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRig rig(documentOf(c.lines));
        rig.viewer.state.topLine = c.from.topLine;
        rig.viewer.state.columnOffset = c.from.columnOffset;
        EXPECT_EQ(presses(rig, c.c, int(c.views.size())), c.views);
    }
}

TEST(Bookmarks, JumpShowsEveryLineFromTheMarkersByte) {
    const std::string pad40(40, '.');
    TestRig rig(documentOf({"title line", pad40 + "~#3here", "0123456789" + std::string(30, '-') + "next line"}));
    rig.run({keys::function(3)});
    const VideoBuffer& screen = rig.lastScreen();
    EXPECT_EQ(rowText(screen, 1).substr(0, 5), "here ");  // the marker takes no cell
    EXPECT_EQ(rowText(screen, 2).substr(0, 10), "next line ");
    EXPECT_EQ(rowText(screen, 24).substr(63, 17), "Row=0002,Col=041 ");
    EXPECT_EQ(rig.lastCursor().column, 79);
}

}  // namespace
}  // namespace selfdoc
