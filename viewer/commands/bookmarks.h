// F1-F10: jump to the next bookmark marker of a key.
#pragma once

#include <cstdint>
#include <optional>

#include "viewer/viewer_state.h"

namespace selfdoc {

// Address of the tilde of the first marker c (tilde, hash sign, c) from address `from` up to
// the line's CR. A marker byte that is not c is examined again, as a possible tilde.
std::optional<uint16_t> findMarkerInLine(const DocumentImage& image, uint16_t from, uint8_t c);

// Shows the next marker in search order from the byte after the first shown one: its line on
// top, every line drawn from the marker's byte.
ReEntry jumpToBookmark(Viewer& viewer, uint8_t marker);

}  // namespace selfdoc
