// Counting a text's CR and LF bytes sixteen at a time, for the image check of the viewers that carry the space whole.
#include "platform/shared/line_break_count.h"

#include "document/document_image.h"

namespace selfdoc {

namespace {

// Sixteen bytes compared as one, in a vector register.
using ByteBlock = uint8_t __attribute__((vector_size(16)));

// Adds one to each lane of `lanes` where the block at `at` holds a CR or an LF.
void countLineBreaksAt(ByteBlock& lanes, const uint8_t* at) {
    ByteBlock block;
    __builtin_memcpy(&block, at, sizeof block);
    lanes -= ByteBlock((block == CR) | (block == LF));
}

}  // namespace

uint32_t lineBreaksInBlocks(const uint8_t* from, uint32_t count) {
    // Two blocks a step; a lane counts at most two breaks a step, so a run of 127 steps fits in its byte.
    constexpr uint32_t step = 2 * sizeof(ByteBlock);
    constexpr uint32_t runLength = 127 * step;
    const uint8_t* const stepsEnd = from + (count - count % step);
    uint32_t total = 0;
    while (from != stepsEnd) {
        const uint8_t* const runEnd = uint32_t(stepsEnd - from) > runLength ? from + runLength : stepsEnd;
        ByteBlock lanes{};
        for (; from != runEnd; from += step) {
            countLineBreaksAt(lanes, from);
            countLineBreaksAt(lanes, from + sizeof(ByteBlock));
        }
        for (unsigned lane = 0; lane < sizeof(ByteBlock); ++lane) total += lanes[lane];
    }
    return total + lineBreaksIn(from, count % step);
}

}  // namespace selfdoc
