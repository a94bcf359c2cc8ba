// Windows programs (PE files) as the pack tool sees them: recognised, and their checksum kept true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace selfdoc {

// Whether the bytes are an x86-64 PE program: the MZ header pointing at a PE header for AMD64.
bool isPe64(const std::vector<uint8_t>& file);

// Where the optional header keeps the checksum, or nothing when the file is no PE program.
std::optional<size_t> peChecksumOffset(const std::vector<uint8_t>& file);

// The checksum of the file as the loader computes it, the checksum field itself left out.
uint32_t peChecksum(const std::vector<uint8_t>& file, size_t checksumOffset);

// A section as its header in the section table describes it.
struct PeSection {
    std::string name;
    uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0;
    size_t headerAt = 0;  // of its entry in the section table
};

// What a program's headers say about where its parts lie in the file.
struct PeLayout {
    size_t peAt = 0;            // the PE signature, as the MZ header points at it
    size_t headersEnd = 0;      // past the section table
    size_t sizeOfHeadersAt = 0;
    uint32_t sizeOfHeaders = 0, fileAlignment = 0;
    bool fileOffsetsElsewhere = false;  // a symbol table, certificate or debug data, found by file offset
    std::vector<PeSection> sections;
};

// The layout of an x86-64 PE program, or nothing when its headers do not hold together.
std::optional<PeLayout> readPeLayout(const std::vector<uint8_t>& file);

// Where the file's section `section` now begins and how many of its bytes it holds.
void movePeSection(std::vector<uint8_t>& file, const PeSection& section, uint32_t rawPointer, uint32_t rawSize);

// Writes the file's checksum into its header; nothing for a file that is no PE program.
void updatePeChecksum(std::vector<uint8_t>& file);

}  // namespace selfdoc
