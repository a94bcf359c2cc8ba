// T: copies the document text to a file or a printer port.
#pragma once

#include "viewer/viewer_state.h"

namespace selfdoc {

ReEntry writeDocument(Viewer& viewer);

}  // namespace selfdoc
