// The viewer's one loop: draw, wait for a command key, run its handler, re-enter.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

inline constexpr uint8_t bookmarkHandler = 13;

struct CommandKey {
    uint8_t index;   // position in the command key table, or bookmarkHandler
    uint8_t marker;  // for bookmarkHandler: the marker character '1'-'9' or '0'
};

// Index of scan code in the command key table, or -1.
int commandIndexFor(uint8_t scan);
// Waits until a key that names a command; other keys are dropped without a redraw.
CommandKey readCommandKey(Viewer& viewer);
// Sets the document's starting colour when the text begins with a colour code.
void applyStartingColour(Viewer& viewer);
ReEntry runHandler(Viewer& viewer, CommandKey key);
// Runs until Esc; the screen keeps the document.
void runCommandLoop(Viewer& viewer);

}  // namespace selfdoc
