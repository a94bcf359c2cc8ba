// Esc: ends the viewer, leaving the document on the screen.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

ReEntry quit(Viewer& viewer);

}  // namespace selfdoc
