// The 64 KB data space of the viewers that carry it whole (Unix, Windows), which the pack tool fills with a document image.
#pragma once

#include <cstdint>

namespace selfdoc {

// The data space (dataSpaceSize bytes) as it lies in the file, read in place.
const uint8_t* storedDataSpace();

}  // namespace selfdoc
