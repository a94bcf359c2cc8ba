// ASCII spellings of Latin letters by ICU's Latin-ASCII transform (ø as o, Ł as L, ß as ss).
#pragma once

#include <optional>
#include <string>

namespace selfdoc {

// The transform's spelling of `character`, when it gives one in printable ASCII.
std::optional<std::string> latinAsciiSpelling(char32_t character);

}  // namespace selfdoc
