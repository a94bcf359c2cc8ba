// The data space as the DOS stub carries it: marker, format version, and no document yet.
#include "platform/dos/dos_space.h"

#include <cstring>

#include "document/carried_space.h"

// The first address past the room for the image, where the variables begin (placed by the linker).
extern "C" uint8_t selfdocDocumentLimit[];

// The pack tool keeps the program up to the marker and puts a document image from the marker
// on; the linker places this last in the file. Its bound is the empty image's carried form:
// the space is read through a pointer, as far as the packed document reaches. The alignment,
// given, keeps the compiler from raising it: the limit word lies directly before the marker.
extern "C" {
[[gnu::section(".dataspace"), gnu::used, gnu::aligned(2)]] uint8_t
    selfdocDataSpace[selfdoc::carriedOffsetOf(selfdoc::textAddress)] = {SELFDOC_DATA_SPACE_MARKER,
                                                                        selfdoc::imageFormatVersion};
}

namespace selfdoc::dos {

const uint8_t* spreadDataSpace() {
    uint8_t* space = selfdocDataSpace;
    // The compiler is not to read the space from the initialiser above: the file's bytes differ.
    asm("" : "+r"(space));
    uint8_t* const header = space + textLengthAddress;
    std::memmove(header, space + carriedHeaderOffset, size_t(selfdocDocumentLimit - header));
    std::memmove(space + titleAddress, space + carriedTitleOffset, titleLength);
    std::memset(space + carriedTitleOffset, 0, titleAddress - carriedTitleOffset);
    std::memset(space + titleAddress + titleLength, 0, textLengthAddress - titleAddress - titleLength);
    return space;
}

}  // namespace selfdoc::dos
