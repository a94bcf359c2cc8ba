// F and C: find a text regardless of letter case, and find it again.
#pragma once

#include <cstdint>

#include "viewer/commands/line_search.h"
#include "viewer/input_field.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

// Byte b with a-z turned into A-Z; every other byte stays as it is.
constexpr uint8_t foldedCase(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - ('a' - 'A')) : b; }

ReEntry find(Viewer& viewer);
ReEntry findAgain(Viewer& viewer);

}  // namespace selfdoc
