// The 64 KB data space of the viewers that carry it whole (Unix, Windows), which the pack tool fills with a document image.
#include "platform/shared/data_space.h"

#include "document/image_format.h"

namespace selfdoc {

namespace {

// volatile, with a non-zero initialiser: the space stays in the file, whole, and every
// read goes to it, so a patched image is never folded away by the optimiser.
[[gnu::used]] volatile uint8_t dataSpace[dataSpaceSize] = {SELFDOC_DATA_SPACE_MARKER, imageFormatVersion};

void copyRange(uint8_t* into, uint32_t from, uint32_t to) {
    if (to > dataSpaceSize) to = dataSpaceSize;
#pragma GCC unroll 8
    for (uint32_t k = from; k < to; ++k) into[k] = dataSpace[k];
}

uint16_t wordIn(const uint8_t* space, uint16_t address) { return uint16_t(space[address] | space[address + 1] << 8); }

}  // namespace

void copyDataSpace(uint8_t* into) {
    copyRange(into, 0, textAddress);
    // Then only what the header says the image uses: the text and the line table.
    copyRange(into, textAddress, uint32_t(textAddress) + wordIn(into, textLengthAddress));
    const int16_t lineCount = int16_t(wordIn(into, lineCountAddress));
    const uint32_t table = wordIn(into, tableAddressAddress);
    if (lineCount > 0) copyRange(into, table, table + 2u * uint32_t(lineCount));
}

}  // namespace selfdoc
