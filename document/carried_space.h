// The data space as the DOS viewer's file carries it: the header area's runs of zeros, between the
// version and the title and between the title and the text's length, left out, and the line
// table too, rebuilt from the text (document/line_table.h).
#pragma once

#include <cstddef>

#include "document/image_format.h"

namespace selfdoc {

// Marker and version, then the title, then the header and the text.
inline constexpr uint16_t carriedTitleOffset = versionAddress + 1;
inline constexpr uint16_t carriedHeaderOffset = carriedTitleOffset + titleLength;

// Where a carried byte of the space lies in the carried form.
constexpr size_t carriedOffsetOf(size_t address) {
    if (address >= textLengthAddress) return address - textLengthAddress + carriedHeaderOffset;
    if (address >= titleAddress) return address - titleAddress + carriedTitleOffset;
    return address;
}

}  // namespace selfdoc
