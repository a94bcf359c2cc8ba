// Moving the view: one line, one page, the ends of the document, and sideways.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

ReEntry moveLeft(Viewer& viewer);
ReEntry moveRight(Viewer& viewer);
ReEntry moveHome(Viewer& viewer);
ReEntry moveEnd(Viewer& viewer);
ReEntry pageUp(Viewer& viewer);
ReEntry pageDown(Viewer& viewer);
ReEntry lineDown(Viewer& viewer);
ReEntry lineUp(Viewer& viewer);

}  // namespace selfdoc
