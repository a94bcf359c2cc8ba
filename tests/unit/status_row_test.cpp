// The status row: its fixed text and the Row and Col digits.
#include <gtest/gtest.h>

#include <string>

#include "viewer/screen_frame.h"

namespace selfdoc {
namespace {

std::string asText(const StatusRow& row) { return std::string(row.begin(), row.end()); }

TEST(StatusRow, TemplateHoldsTheKeysArrowGlyphsAndDigitPlaces) {
    EXPECT_EQ(asText(statusRowFor(0, 0)),
              "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0001,Col=001 ");
}

// Both arguments count from zero and are shown plus one, keeping the low four and three digits:
// 9999 gives 10000, shown as 0000, and 1020 gives 1021, shown as 021.
TEST(StatusRow, DigitsAreTheLowPlacesOfTopLineAndOffsetPlusOne) {
    struct Case {
        int16_t topLine, columnOffset;
        const char* row;
        const char* col;
    };
    const Case cases[] = {
        {0, 0, "0001", "001"},       {11, 20, "0012", "021"},    {263, 1000, "0264", "001"},
        {9999, 1020, "0000", "021"}, {32766, 998, "2767", "999"}, {-1, -1, "0000", "000"},
    };
    for (const Case& c : cases) {
        const std::string row = asText(statusRowFor(c.topLine, c.columnOffset));
        // "Row=" ends at index 66 and "Col=" at index 75, so the digits start at 67 and 76. A
        // change to the fixed text before them moves both.
        EXPECT_EQ(row.substr(67, 4), c.row) << "topLine " << c.topLine;
        EXPECT_EQ(row.substr(76, 3), c.col) << "columnOffset " << c.columnOffset;
    }
}

}  // namespace
}  // namespace selfdoc
