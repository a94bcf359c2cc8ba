// The viewer's one loop: draw, wait for a command key, run its handler, re-enter.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

namespace selfdoc {

using Handler = ReEntry (*)(Viewer&);

// The handler the key with this scan code names, or nullptr.
Handler handlerFor(uint8_t scan);
// Waits until a key that names a command and keeps its scan code in the viewer; other keys
// are dropped without a redraw.
Handler readCommandKey(Viewer& viewer);
// Runs until Esc; the screen keeps the document.
void runCommandLoop(Viewer& viewer);

}  // namespace selfdoc
