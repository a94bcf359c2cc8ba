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

}  // namespace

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
    const uint32_t sum = peChecksum(file, *at);
    for (int k = 0; k < 4; ++k) file[*at + size_t(k)] = uint8_t(sum >> (8 * k));
}

}  // namespace selfdoc
