// Checks of a run of screen cells: their glyphs and palette colours, with one message for all misses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {

std::u32string decodeUtf8(std::string_view utf8);

// The cells from (row, column) on show `utf8`, one code point a cell, in palette colours
// foreground on background. A space matches a blank cell; its foreground is not looked at.
::testing::AssertionResult cellsShow(const Terminal& t, int row, int column, std::string_view utf8, int foreground,
                                     int background);

// cellsShow for a whole row: `utf8` padded with blanks to the row's width.
::testing::AssertionResult rowShows(const Terminal& t, int row, std::string_view utf8, int foreground, int background);

// The status row's position, as "Row=0012,Col=021"; empty when row 24 shows no status.
std::string statusPosition(const Terminal& t);

}  // namespace selfdoc::e2e
