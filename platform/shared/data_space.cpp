// The 64 KB data space of the viewers that carry it whole (Unix, Windows), which the pack tool fills with a document image.
#include "platform/shared/data_space.h"

#include "document/image_format.h"

namespace selfdoc {

namespace {

// A non-zero initialiser keeps the space in the file, whole, and in .data, where the Windows
// build finds it; [[gnu::used]] keeps it through --gc-sections and LTO.
[[gnu::used]] uint8_t dataSpace[dataSpaceSize] = {SELFDOC_DATA_SPACE_MARKER, imageFormatVersion};

}  // namespace

const uint8_t* storedDataSpace() {
    // The optimiser is to see only an address, not the initialiser behind it, so that no read
    // of a patched image is folded into the stub's own bytes.
    const uint8_t* space = dataSpace;
    asm("" : "+r"(space));
    return space;
}

}  // namespace selfdoc
