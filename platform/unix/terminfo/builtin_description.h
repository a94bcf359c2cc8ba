// The description assumed for a terminal type that has none installed: what the terminals
// that follow xterm share.
#pragma once

#include <cstddef>

namespace selfdoc {

inline constexpr const char* builtInDescriptionName = "xterm-compatible";

// The built-in description in terminfo's compiled format; its size, 0 where room is too small.
size_t writeBuiltInDescription(unsigned char* out, size_t room);

}  // namespace selfdoc
