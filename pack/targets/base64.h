// Base64 (RFC 4648, with padding), as a browser's atob reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

std::string base64Encode(const std::vector<uint8_t>& bytes);

// The bytes, or nothing when the text is not base64; white space is skipped.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace selfdoc
