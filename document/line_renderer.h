// Turns document lines into screen cells, interpreting the colour and marker markup.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr uint8_t tilde = 0x7E;
inline constexpr uint8_t hashSign = 0x23;

bool isHexDigit(uint8_t b);
uint8_t hexValue(uint8_t b);

// Sets currentAttribute from the digit pair at q; false (nothing consumed) unless both are digits.
bool parseColourPair(Viewer& viewer, uint16_t q);
// Draws the line whose bytes begin at address p on row drawRow, at most 80 cells.
void drawLine(Viewer& viewer, uint16_t p);
// Draws text line i on row, with the horizontal offset applied.
void drawTextRow(Viewer& viewer, int16_t i, uint8_t row);
// Draws lines topLine ... topLine + 22 on rows 1-23.
void drawPage(Viewer& viewer);

}  // namespace selfdoc
