// The marker that opens a data space, as the pack tool writes it and looks for it in viewers.
#pragma once

#include <array>
#include <cstdint>

#include "document/image_format.h"

namespace selfdoc {

inline constexpr std::array<uint8_t, markerLength> dataSpaceMarker{SELFDOC_DATA_SPACE_MARKER};

}  // namespace selfdoc
