// The data space as the DOS stub carries it: marker, format version, and no document yet.
#include "platform/dos/dos_space.h"

#include <cstring>

#include "document/carried_space.h"
#include "document/line_table.h"

// The pack tool keeps the program up to the marker and puts a document image's carried form
// from the marker on; the linker places this last in the file. Start-up moves the carried form
// to the data segment's top part, its header at its address (com.ld).
extern "C" {
[[gnu::section(".dataspace"), gnu::used]] const uint8_t
    selfdocDataSpace[selfdoc::carriedOffsetOf(selfdoc::textAddress)] = {SELFDOC_DATA_SPACE_MARKER,
                                                                        selfdoc::imageFormatVersion};
}

namespace selfdoc::dos {

const uint8_t* spreadDataSpace() {
    // The data space is the data segment, from 0000h; the compiler is to see only an address.
    uint8_t* space = nullptr;
    asm("" : "+r"(space));
    uint8_t* const carried = space + textLengthAddress - carriedHeaderOffset;
    std::memmove(space + markerAddress, carried, carriedTitleOffset);
    std::memmove(space + titleAddress, carried + carriedTitleOffset, titleLength);
    std::memset(space + titleAddress + titleLength, 0, textLengthAddress - titleAddress - titleLength);
    rebuildLineTable(space);
    return space;
}

}  // namespace selfdoc::dos
