// Counting a text's CR and LF bytes sixteen at a time, for the image check of the viewers that carry the space whole.
#pragma once

#include <cstdint>

namespace selfdoc {

// What lineBreaksIn counts, a vector block at a time where the machine has vector registers.
uint32_t lineBreaksInBlocks(const uint8_t* from, uint32_t count);

}  // namespace selfdoc
