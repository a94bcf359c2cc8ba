// Finds the data space in a viewer binary and puts a new image into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// The offset of the data space, which must occur exactly once, whole, in the binary.
Result<size_t> findDataSpace(const std::vector<uint8_t>& binary);

// The data space of a packed viewer, whole and validated; an error when the binary holds no
// data space or its document is damaged.
Result<std::vector<uint8_t>> carriedImage(const std::vector<uint8_t>& binary);

// The data space itself when its document image is sound; an error naming the damage.
Result<std::vector<uint8_t>> soundSpace(std::vector<uint8_t> space);

// Copies image over the data space at offset.
void placeImage(std::vector<uint8_t>& binary, size_t offset, const std::vector<uint8_t>& image);

}  // namespace selfdoc
