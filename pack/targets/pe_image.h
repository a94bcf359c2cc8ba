// Windows programs (PE files) as the pack tool sees them: recognised, and their checksum kept true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace selfdoc {

// Whether the bytes are an x86-64 PE program: the MZ header pointing at a PE header for AMD64.
bool isPe64(const std::vector<uint8_t>& file);

// Where the optional header keeps the checksum, or nothing when the file is no PE program.
std::optional<size_t> peChecksumOffset(const std::vector<uint8_t>& file);

// The checksum of the file as the loader computes it, the checksum field itself left out.
uint32_t peChecksum(const std::vector<uint8_t>& file, size_t checksumOffset);

// Writes the file's checksum into its header; nothing for a file that is no PE program.
void updatePeChecksum(std::vector<uint8_t>& file);

}  // namespace selfdoc
