// gzip, as a browser's DecompressionStream("gzip") reads it: the image a page carries, smaller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace selfdoc {

std::vector<uint8_t> gzipCompress(const std::vector<uint8_t>& bytes);

// The bytes, or nothing when they are no gzip stream or would come to more than `limit` bytes.
std::optional<std::vector<uint8_t>> gzipDecompress(const std::vector<uint8_t>& compressed, size_t limit);

}  // namespace selfdoc
