// Cell attributes on terminals with 16 or more colours, with 8, and with none.
#include <gtest/gtest.h>

#include "platform/unix/painter/colours.h"

namespace selfdoc {
namespace {

TEST(TerminalColours, CgaColoursBecomeAnsiPaletteIndices) {
    const uint8_t ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t cga = 0; cga < 16; ++cga) EXPECT_EQ(ansiColourFor(cga), ansi[cga]) << "CGA colour " << int(cga);
}

TEST(TerminalColours, AttributesShowInEachColourMode) {
    struct Case {
        uint8_t attribute;
        ColourMode mode;
        CellStyle style;
    };
    const Case cases[] = {
        // foreground, background, bold, reverse
        {0x07, ColourMode::sixteen, {7, 0, false, false}},   // light grey on black: the text
        {0x0F, ColourMode::sixteen, {15, 0, false, false}},  // bright white: title and status
        {0x70, ColourMode::sixteen, {0, 7, false, false}},   // black on light grey: input fields
        {0x1E, ColourMode::sixteen, {11, 4, false, false}},  // yellow on blue
        {0x4C, ColourMode::sixteen, {9, 1, false, false}},   // light red on red
        {0x6E, ColourMode::sixteen, {11, 3, false, false}},  // yellow on brown
        {0xF0, ColourMode::sixteen, {0, 15, false, false}},  // a bright background is a colour
        {0x8F, ColourMode::sixteen, {15, 8, false, false}},
        {0x07, ColourMode::eight, {7, 0, false, false}},
        {0x0F, ColourMode::eight, {7, 0, true, false}},  // bright foregrounds in bold
        {0x1E, ColourMode::eight, {3, 4, true, false}},
        {0xF0, ColourMode::eight, {0, 7, false, false}},  // bright backgrounds in their dark colour
        {0x9A, ColourMode::eight, {2, 4, true, false}},
        {0x70, ColourMode::none, {-1, -1, false, true}},  // fields in reverse video
        {0xF1, ColourMode::none, {-1, -1, false, true}},
        {0x07, ColourMode::none, {-1, -1, false, false}},
        {0x0F, ColourMode::none, {-1, -1, false, false}},
        {0x1E, ColourMode::none, {-1, -1, false, false}},
    };
    for (const Case& c : cases) {
        const CellStyle style = styleFor(c.attribute, c.mode);
        EXPECT_EQ(style, c.style) << "attribute " << std::hex << int(c.attribute) << " in mode " << int(c.mode)
                                  << ": " << std::dec << style.foreground << "," << style.background << ","
                                  << style.bold << "," << style.reverse;
    }
}

TEST(TerminalColours, TheModeFollowsTheTerminalAndNoColour) {
    EXPECT_EQ(colourModeFor(true, 256, false), ColourMode::sixteen);
    EXPECT_EQ(colourModeFor(true, 16, false), ColourMode::sixteen);
    EXPECT_EQ(colourModeFor(true, 8, false), ColourMode::eight);
    EXPECT_EQ(colourModeFor(true, 256, true), ColourMode::none);
    EXPECT_EQ(colourModeFor(false, 0, false), ColourMode::none);
}

}  // namespace
}  // namespace selfdoc
