// How a character code page 437 has no glyph for is spelled instead: a look-alike symbol, a
// customary ASCII spelling, or the Latin-ASCII transform's.
#pragma once

#include <optional>
#include <string>

namespace selfdoc {

// The spelling of `character` in code page 437 bytes, never a control-range byte (which a
// write of the text gives back as a control character); none when nothing spells it.
std::optional<std::string> spellingFor(char32_t character);

}  // namespace selfdoc
