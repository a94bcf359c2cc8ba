// The viewer's 64 KB data space, which the pack tool fills with a document image.
#include "viewer/data_space.h"

#include "document/image_format.h"

namespace selfdoc {

namespace {

// volatile, with a non-zero initialiser: the space stays in the file, whole, and every
// read goes to it, so a patched image is never folded away by the optimiser.
[[gnu::used]] volatile uint8_t dataSpace[dataSpaceSize] = {SELFDOC_DATA_SPACE_MARKER, imageFormatVersion};

}  // namespace

void copyDataSpace(uint8_t* into) {
    for (size_t k = 0; k < dataSpaceSize; ++k) into[k] = dataSpace[k];
}

}  // namespace selfdoc
