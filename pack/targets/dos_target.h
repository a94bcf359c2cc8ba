// Makes DOS viewers: the code in the program's segment, the document image in a 64 KB segment of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// Where a DOS viewer keeps its document. The program runs at 0100h of its segment; the data
// space is the last part of the file, from the marker on, carried without the header area's
// zeros (document/carried_space.h). Start-up moves it to a segment of its own, from the
// paragraph in which it was loaded. A viewer too large for a .COM program is the same bytes
// behind an MZ header.
struct DosLayout {
    size_t spaceOffset = 0;  // of the marker, in the program as a .COM holds it
};

// An error when the file is no DOS viewer that can carry a document.
Result<DosLayout> findDosLayout(const std::vector<uint8_t>& viewer);

// The largest text, in bytes plus two per line, that a DOS viewer carries: as much as the Unix one.
size_t dosTextCapacity();

// The DOS viewer `viewer` (the stub or any packed viewer) carrying `image`, a data space
// made by buildImage: a .COM program, or an MZ one when it is more than a .COM can hold; an
// error when either does not do.
Result<std::vector<uint8_t>> packDosViewer(const std::vector<uint8_t>& viewer, const std::vector<uint8_t>& image);

// Whether a DOS viewer is an MZ program.
bool isDosExe(const std::vector<uint8_t>& viewer);

// The data space a DOS viewer carries, as the whole 64 KB a document image is read from (what
// lies past the file reads as zeros), for extracting or describing its document.
Result<std::vector<uint8_t>> dosCarriedSpace(const std::vector<uint8_t>& viewer);

}  // namespace selfdoc
