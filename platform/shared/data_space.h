// The 64 KB data space of the viewers that carry it whole (Unix, Windows), which the pack tool fills with a document image.
#pragma once

#include <cstdint>

namespace selfdoc {

// Copies the data space's header, text and line table into `into` (dataSpaceSize zero bytes:
// the rest stays zero), reading them as they lie in the file.
void copyDataSpace(uint8_t* into);

}  // namespace selfdoc
