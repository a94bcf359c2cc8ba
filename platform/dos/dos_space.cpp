// The data space as the DOS stub carries it: marker, format version, and no document yet.
#include "document/image_format.h"

// The pack tool keeps the program up to the marker and puts a document image from the marker
// on; the linker places this last in the file. Its bound is the empty image's: the entry reads
// it through a declaration without one, as far as the packed document reaches. The alignment,
// given, keeps the compiler from raising it: the limit word lies directly before the marker.
extern "C" [[gnu::section(".dataspace"), gnu::used, gnu::aligned(2)]] const uint8_t
    selfdocDataSpace[selfdoc::textAddress] = {SELFDOC_DATA_SPACE_MARKER, selfdoc::imageFormatVersion};
