// Finds the data space in a viewer binary and puts a new image into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc {

struct DataSpaceLocation {
    size_t offset = 0;
    std::string error;  // empty when found
};

// The data space must occur exactly once, whole, in the binary.
DataSpaceLocation findDataSpace(const std::vector<uint8_t>& binary);

// The data space of a packed viewer, whole and validated; empty with `error` set when the
// binary holds no data space or its document is damaged.
std::vector<uint8_t> carriedImage(const std::vector<uint8_t>& binary, std::string& error);

// Copies image over the data space at offset.
void placeImage(std::vector<uint8_t>& binary, size_t offset, const std::vector<uint8_t>& image);

}  // namespace selfdoc
