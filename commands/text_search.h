// F and C: find a text regardless of letter case, and find it again.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

ReEntry find(Viewer& viewer);
ReEntry findAgain(Viewer& viewer);

}  // namespace selfdoc
