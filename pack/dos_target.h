// Makes DOS viewers: .COM programs whose one 64 KB segment holds the code, the document image and the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// Where a DOS viewer keeps its document. The program runs at 0100h of its segment; the data
// space is the last part of the file, from the marker on, so it lies at 0100h + its offset,
// carried without the header area's zeros (document/carried_space.h) and spread out at start-up.
// The word before the marker is the first address the image must not reach: there the
// viewer's variables begin, and above them the stack up to FFFEh.
struct DosLayout {
    size_t spaceOffset = 0;      // of the marker, in the file
    uint32_t spaceAddress = 0;   // of the marker, in the segment
    uint32_t documentLimit = 0;  // first address past the room for the image
};

// An error when the file is no DOS viewer that can carry a document.
Result<DosLayout> findDosLayout(const std::vector<uint8_t>& viewer);

// The largest text, in bytes plus two per line, that a viewer of this layout carries.
size_t dosTextCapacity(const DosLayout& layout);

// The DOS viewer `viewer` (the stub or any packed viewer) carrying `image`, a data space
// made by buildImage; an error when either does not do.
Result<std::vector<uint8_t>> packDosViewer(const std::vector<uint8_t>& viewer, const std::vector<uint8_t>& image);

// The data space a DOS viewer carries, as the whole 64 KB a document image is read from (what
// lies past the file reads as zeros), for extracting or describing its document.
Result<std::vector<uint8_t>> dosCarriedSpace(const std::vector<uint8_t>& viewer);

}  // namespace selfdoc
