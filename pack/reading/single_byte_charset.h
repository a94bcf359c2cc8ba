// The single-byte character sets an author's file may be written in, read through iconv.
#pragma once

#include <cstdint>
#include <optional>

namespace selfdoc {

enum class SingleByteCharset : uint8_t { latin1, cp1252 };

// The character byte b stands for in the set; none for a byte the set leaves undefined.
std::optional<char32_t> characterOf(SingleByteCharset charset, uint8_t b);

}  // namespace selfdoc
