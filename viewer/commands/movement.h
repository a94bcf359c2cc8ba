// Moving the view: one line, one page, the ends of the document, and sideways.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr int16_t pageStep = 22;         // one line of the old page stays in view
inline constexpr int16_t horizontalStep = 20;
inline constexpr int16_t largestOffset = 1020;  // Right never goes beyond it

// The top line that puts the last text line on row 23 (negative for a document of one page).
int lastPageTop(const Viewer& viewer);

ReEntry moveLeft(Viewer& viewer);
ReEntry moveRight(Viewer& viewer);
ReEntry moveHome(Viewer& viewer);
ReEntry moveEnd(Viewer& viewer);
ReEntry pageUp(Viewer& viewer);
ReEntry pageDown(Viewer& viewer);
ReEntry lineDown(Viewer& viewer);
ReEntry lineUp(Viewer& viewer);

}  // namespace selfdoc
