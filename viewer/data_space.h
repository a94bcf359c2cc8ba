// The viewer's 64 KB data space, which the pack tool fills with a document image.
#pragma once

#include <cstdint>

namespace selfdoc {

// Copies the data space into `into` (dataSpaceSize bytes), reading it as it lies in the file.
void copyDataSpace(uint8_t* into);

}  // namespace selfdoc
