// The DOS viewer's data space: the data segment, its image carried without the header area's zeros.
#pragma once

#include <cstdint>

namespace selfdoc::dos {

// The space with marker and title moved from where start-up put the carried form to their
// addresses, and its line table. Called once, before anything reads the space.
const uint8_t* spreadDataSpace();

}  // namespace selfdoc::dos
