// The line table rebuilt from the text, for an image carried without it.
#pragma once

#include <cstdint>

#include "document/document_image.h"

namespace selfdoc {

// Writes into `space`, whose header and text are in place, the table the pack tool makes: an
// entry at the text's start and one after each LF, no more than the header's line count. An
// image whose table would lie over the text or past the space is left for validation to refuse.
inline void rebuildLineTable(uint8_t* space) {
    const DocumentImage image(space);
    const int16_t lineCount = image.lineCount();
    const uint32_t textEnd = uint32_t(textAddress) + image.textLength();
    const uint32_t table = image.tableAddress();
    if (lineCount < 1 || table < textEnd || table + 2u * uint32_t(lineCount) > dataSpaceSize) return;
    const auto put = [space, table](int16_t i, uint32_t start) {
        space[table + 2u * uint32_t(i)] = uint8_t(start);
        space[table + 2u * uint32_t(i) + 1] = uint8_t(start >> 8);
    };
    int16_t entries = 0;
    put(entries++, textAddress);
    for (uint32_t a = textAddress; a < textEnd && entries < lineCount; ++a)
        if (space[a] == LF) put(entries++, a + 1);
}

}  // namespace selfdoc
