// N: asks for a line number and shows the document from that line.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

ReEntry goToLine(Viewer& viewer);

}  // namespace selfdoc
