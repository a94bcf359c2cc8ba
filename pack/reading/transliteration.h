// ASCII spellings of characters code page 437 has no glyph for, as writers have long typed them.
#pragma once

#include <optional>
#include <string_view>

namespace selfdoc {

// The customary ASCII spelling of `character` ("--" for an em dash, "EUR" for the euro
// sign), or none when it has none.
std::optional<std::string_view> asciiSpelling(char32_t character);

}  // namespace selfdoc
