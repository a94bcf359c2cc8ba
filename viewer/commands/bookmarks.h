// F1-F10: jump to the next bookmark marker of a key.
#pragma once

#include <cstdint>
#include <limits>

#include "viewer/viewer_state.h"

namespace selfdoc {

// The view's offset is signed 16-bit: a marker further into its line cannot be shown.
inline constexpr uint16_t largestViewOffset = std::numeric_limits<int16_t>::max();

// Shows the next marker in search order from the byte after the first shown one: its line on
// top, every line drawn from the marker's byte.
ReEntry jumpToBookmark(Viewer& viewer, uint8_t marker);

// The handler of F1-F10, for the key in viewer.commandScan: F1 ... F9 reach the markers
// 1 ... 9, F10 the marker 0.
ReEntry jumpToBookmarkOfKey(Viewer& viewer);

}  // namespace selfdoc
