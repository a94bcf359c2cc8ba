// The name DOS ran this program by, which it keeps behind the strings of the program's environment.
#pragma once

#include <cstdint>

namespace selfdoc::dos {

// Copies that name, as DOS put it there, into out (size bytes, zero-terminated); false when
// the program has no environment or no name behind it, or the name does not fit.
bool ownProgramName(char* out, uint16_t size);

}  // namespace selfdoc::dos
