// F1-F10: jump to the next bookmark marker of a key.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

ReEntry jumpToBookmark(Viewer& viewer, uint8_t marker);

}  // namespace selfdoc
