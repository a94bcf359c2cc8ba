// Drawing one line: markup, the 80-cell cut, the horizontal offset and the colour it leaves.
#include <gtest/gtest.h>

#include <string>

#include "document/markup.h"
#include "tests/support/test_rig.h"
#include "viewer/screen_frame.h"

namespace selfdoc {
namespace {

using test::attributeRun;
using test::TestRig;

// One row of the table below: a document line, how far the view is moved to the right, and what
// drawing must leave on the screen and in the viewer's state.
struct LineCase {
    const char* name;
    std::string line;  // one document line, without its line end
    int16_t columnOffset;
    std::string shown;       // the row's text, trailing blanks left out
    std::string attributes;  // one hex pair per shown cell
    // The colour in force once the row is drawn. A code past the 80th cell is not read, so it does
    // not count here.
    uint8_t attributeAfter;
};

// Works on its own copy and takes off blanks at the end only; a row of nothing but blanks becomes
// empty.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class DrawLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawLine, ShowsTheLineAsTheMarkupSays) {
    const LineCase& c = GetParam();
    // The second line is there to catch reading too far: if drawing ran past the line end, "next
    // line" would show up in the row.
    TestRig rig(c.line + "\r\nnext line\r\n");
    rig.viewer.state.columnOffset = c.columnOffset;
    drawTextRow(rig.viewer, 0, 1);
    EXPECT_EQ(trimmed(test::rowText(rig.video, 1)), c.shown);
    // Compares just the cells the case lists, two hex digits each. A case with an empty string
    // checks no attributes.
    EXPECT_EQ(test::rowAttributes(rig.video, 1).substr(0, c.attributes.size()), c.attributes);
    EXPECT_EQ(rig.viewer.state.currentAttribute, c.attributeAfter);
}

// 20 characters more than a row holds, so a code placed after them lies beyond the cut.
const std::string x100(100, 'x');

// The offset cases show that columnOffset counts bytes of the line, markup included, not cells.
// With offset 1, "~1FAB" loses its tilde and the rest is plain text, "1FAB". With offset 20, the 3
// bytes of ~1E and 17 letters are skipped and the code has no effect, so "bc" stays 07.
INSTANTIATE_TEST_SUITE_P(
    Markup, DrawLine,
    ::testing::Values(
        LineCase{"plain", "Hello", 0, "Hello", attributeRun(5, 0x07), 0x07},
        LineCase{"colourCode", "a~1Eyellow", 0, "ayellow", "07" + attributeRun(6, 0x1E), 0x1E},
        LineCase{"lowerCaseDigits", "~1eb", 0, "b", "1E", 0x1E},
        LineCase{"escapedTilde", "~~1F", 0, "~1F", attributeRun(3, 0x07), 0x07},
        LineCase{"marker", "~#1Mark", 0, "Mark", attributeRun(4, 0x07), 0x07},
        LineCase{"markerByteIsTilde", "~#~#1", 0, "#1", attributeRun(2, 0x07), 0x07},
        LineCase{"twoMarkers", "~#~~#1z", 0, "z", "07", 0x07},
        LineCase{"tildeThenOneDigit", "~1x", 0, "1x", attributeRun(2, 0x07), 0x07},
        LineCase{"tildeThenDigitThenCode", "~1~2Fz", 0, "1z", "072F", 0x2F},
        LineCase{"lonelyTilde", "~x", 0, "~x", attributeRun(2, 0x07), 0x07},
        LineCase{"tildeBeforeLineEnd", "a~", 0, "a~", attributeRun(2, 0x07), 0x07},
        LineCase{"digitBeforeLineEnd", "a~1", 0, "a1", attributeRun(2, 0x07), 0x07},
        LineCase{"markerEatsTheCr", "ab~#", 0, "ab", attributeRun(2, 0x07), 0x07},
        LineCase{"tildeTildeDigits", "~~1E", 0, "~1E", attributeRun(3, 0x07), 0x07},
        LineCase{"controlBytesAreGlyphs", "\x01\x1b[2J\x7f", 0, "\x01\x1b[2J\x7f", attributeRun(6, 0x07), 0x07},
        LineCase{"cutAfter80Cells", x100 + "~1E", 0, std::string(80, 'x'), attributeRun(80, 0x07), 0x07},
        LineCase{"markupTakesNoCell", "~1E" + std::string(80, 'y') + "~2F", 0, std::string(80, 'y'),
                 attributeRun(80, 0x1E), 0x1E},
        LineCase{"offsetInsideCode", "~1FAB", 1, "1FAB", attributeRun(4, 0x07), 0x07},
        LineCase{"offsetSkipsTildeOfMarker", "~#1X", 1, "#1X", attributeRun(3, 0x07), 0x07},
        LineCase{"offsetSkipsCodeUnread", "~1E" + std::string(17, 'a') + "bc", 20, "bc", attributeRun(2, 0x07), 0x07},
        LineCase{"offsetBeyondLineLeavesBlank", std::string(15, 'a'), 20, "", "", 0x07},
        LineCase{"offsetAtLineEndLeavesBlank", std::string(20, 'a'), 20, "", "", 0x07}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadMarkup, ReadsCellsCodesMarkersAndTildes) {
    struct Case {
        const char* bytes;
        Markup kind;
        // How many bytes the item takes up, so where the next one starts. For "~1" it is 1: the
        // tilde goes and the digit is read next as a cell.
        uint8_t length;
        // The colour for a code, the byte after ~# for a marker, otherwise the character itself,
        // with the carriage return for a line end.
        uint8_t value;
    };
    // In "~#" the marker takes the carriage return as its value, yet its length is 2, so the line
    // end is still there to be read.
    const Case cases[] = {
        {"a", Markup::cell, 1, 'a'},
        {"\x01", Markup::cell, 1, 0x01},
        {"~1E", Markup::colour, 3, 0x1E},
        {"~aF", Markup::colour, 3, 0xAF},
        {"~f0", Markup::colour, 3, 0xF0},
        {"~G1", Markup::loneTilde, 1, '~'},
        {"~1g", Markup::vanishedTilde, 1, '~'},
        {"~1", Markup::vanishedTilde, 1, '~'},
        {"~~1", Markup::escapedTilde, 2, '~'},
        {"~#1", Markup::marker, 3, '1'},
        {"~#", Markup::marker, 2, '\r'},
        {"~", Markup::loneTilde, 1, '~'},
        {"", Markup::lineEnd, 0, '\r'},
    };
    for (const Case& c : cases) {
        // The added line end gives short markup such as "~" or "~1" something definite to run
        // into.
        TestRig rig(std::string(c.bytes) + "\r\n");
        const MarkupItem item = readMarkupAt(rig.image, textAddress);
        EXPECT_EQ(item.kind, c.kind) << c.bytes;
        EXPECT_EQ(item.length, c.length) << c.bytes;
        EXPECT_EQ(item.value, c.value) << c.bytes;
    }
}

}  // namespace
}  // namespace selfdoc
