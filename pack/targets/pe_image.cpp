// Windows programs (PE files) as the pack tool sees them: recognised, and their checksum kept true.
#include "pack/targets/pe_image.h"

namespace selfdoc {

namespace {

constexpr size_t newHeaderPointer = 0x3C;  // of the MZ header: where the PE header begins
constexpr size_t fileHeaderLength = 20, checksumInOptionalHeader = 64;
constexpr uint16_t amd64 = 0x8664;

uint32_t word32(const std::vector<uint8_t>& file, size_t at) {
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 3]) << 24;
}

std::optional<size_t> peHeader(const std::vector<uint8_t>& file) {
    if (file.size() < newHeaderPointer + 4 || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
    const size_t at = word32(file, newHeaderPointer);
    if (at > file.size() || file.size() - at < 4 + fileHeaderLength + checksumInOptionalHeader + 4) return std::nullopt;
    if (file[at] != 'P' || file[at + 1] != 'E' || file[at + 2] != 0 || file[at + 3] != 0) return std::nullopt;
    return at;
}

void putWord32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) file[at + size_t(k)] = uint8_t(value >> (8 * k));
}

uint16_t word16(const std::vector<uint8_t>& file, size_t at) { return uint16_t(file[at] | file[at + 1] << 8); }

// In the PE32+ optional header.
constexpr size_t fileAlignmentAt = 36, sizeOfHeadersAt = 60, dataDirectoriesAt = 112;
constexpr size_t certificateDirectory = 4, debugDirectory = 6;
constexpr size_t sectionEntryLength = 40;

PeSection sectionAt(const std::vector<uint8_t>& file, size_t at) {
    PeSection section;
    for (size_t k = 0; k < 8 && file[at + k] != 0; ++k) section.name += char(file[at + k]);
    section.virtualSize = word32(file, at + 8);
    section.virtualAddress = word32(file, at + 12);
    section.rawSize = word32(file, at + 16);
    section.rawPointer = word32(file, at + 20);
    section.headerAt = at;
    return section;
}

}  // namespace

std::optional<PeLayout> readPeLayout(const std::vector<uint8_t>& file) {
    if (!isPe64(file)) return std::nullopt;
    PeLayout layout;
    layout.peAt = *peHeader(file);
    const size_t fileHeader = layout.peAt + 4, optional = fileHeader + fileHeaderLength;
    const size_t sections = word16(file, fileHeader + 2), optionalLength = word16(file, fileHeader + 16);
    layout.headersEnd = optional + optionalLength + sections * sectionEntryLength;
    if (optionalLength < dataDirectoriesAt + 8 * (debugDirectory + 1) || layout.headersEnd > file.size())
        return std::nullopt;
    layout.sizeOfHeadersAt = optional + sizeOfHeadersAt;
    layout.sizeOfHeaders = word32(file, layout.sizeOfHeadersAt);
    layout.fileAlignment = word32(file, optional + fileAlignmentAt);
    layout.fileOffsetsElsewhere = word32(file, fileHeader + 8) != 0 ||
                                  word32(file, optional + dataDirectoriesAt + 8 * certificateDirectory + 4) != 0 ||
                                  word32(file, optional + dataDirectoriesAt + 8 * debugDirectory + 4) != 0;
    for (size_t k = 0; k < sections; ++k) {
        const PeSection section = sectionAt(file, optional + optionalLength + k * sectionEntryLength);
        if (section.rawSize != 0 && (section.rawPointer > file.size() || file.size() - section.rawPointer < section.rawSize))
            return std::nullopt;
        layout.sections.push_back(section);
    }
    return layout;
}

void movePeSection(std::vector<uint8_t>& file, const PeSection& section, uint32_t rawPointer, uint32_t rawSize) {
    putWord32(file, section.headerAt + 16, rawSize);
    putWord32(file, section.headerAt + 20, rawPointer);
}

bool isPe64(const std::vector<uint8_t>& file) {
    const std::optional<size_t> header = peHeader(file);
    return header && (file[*header + 4] | file[*header + 5] << 8) == amd64;
}

std::optional<size_t> peChecksumOffset(const std::vector<uint8_t>& file) {
    const std::optional<size_t> header = peHeader(file);
    if (!header) return std::nullopt;
    return *header + 4 + fileHeaderLength + checksumInOptionalHeader;
}

uint32_t peChecksum(const std::vector<uint8_t>& file, size_t checksumOffset) {
    // 16-bit words added with their carries folded back in, then the file's length added.
    uint64_t sum = 0;
    for (size_t at = 0; at < file.size(); at += 2) {
        if (at >= checksumOffset && at < checksumOffset + 4) continue;
        const uint32_t word = file[at] | (at + 1 < file.size() ? uint32_t(file[at + 1]) << 8 : 0u);
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return uint32_t(sum & 0xFFFF) + uint32_t(file.size());
}

void updatePeChecksum(std::vector<uint8_t>& file) {
    const std::optional<size_t> at = peChecksumOffset(file);
    if (!at) return;
    putWord32(file, *at, peChecksum(file, *at));
}

}  // namespace selfdoc
