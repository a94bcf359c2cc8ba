// The viewer's screen: the title row, the page of text in rows 1-23, the status row.
#pragma once

#include <array>
#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

using StatusRow = std::array<uint8_t, screenColumns>;

// The status row's bytes for the given view, with Row and Col filled in.
StatusRow statusRowFor(int16_t topLine, int16_t columnOffset);

// Clears rows 1-23 in currentAttribute and draws the title on row 0.
void drawFrame(Viewer& viewer);
// Writes the status row, or the notice the viewer holds (once); leaves the cursor at row 24, column 79.
void drawStatus(Viewer& viewer);
// Draws text line i on row, with the view's horizontal offset applied.
void drawTextRow(Viewer& viewer, int16_t i, uint8_t row);
// Draws lines topLine ... topLine + 22 on rows 1-23.
void drawPage(Viewer& viewer);
// The whole screen anew: frame, page and status.
void redraw(Viewer& viewer);

}  // namespace selfdoc
