// The DOS viewer's data space: carried without the header area's zeros, spread out when the program starts.
#pragma once

#include <cstdint>

namespace selfdoc::dos {

// The space with every part at its address and zeros between them, from the start of the
// space up to the variables. Called once, before anything reads the space.
const uint8_t* spreadDataSpace();

}  // namespace selfdoc::dos
