// A second, plain reading of how a page is drawn, to compare the line renderer against.
#pragma once

#include <array>
#include <cstdint>

#include "console/video_buffer.h"
#include "document/document_image.h"

namespace selfdoc::fuzz {

struct ModelPage {
    std::array<std::array<Cell, screenColumns>, 23> rows;  // screen rows 1-23
    uint8_t attribute;                                    // the colour in force after the page
};

inline bool modelHexDigit(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

inline uint8_t modelHexValue(uint8_t b) {
    return uint8_t(b <= '9' ? b - '0' : (b | 0x20) - 'a' + 10);
}

// One line from address p on a row already cleared; returns the colour in force after it.
inline uint8_t modelLine(const DocumentImage& image, uint16_t p, uint8_t attribute,
                         std::array<Cell, screenColumns>& row) {
    size_t column = 0;
    while (column < screenColumns) {
        const uint8_t b = image.byteAt(p++);
        if (b == CR || b == LF) break;
        if (b == '~') {
            const uint8_t n = image.byteAt(p);
            if (n == '#') {  // marker: the hash sign and the marker byte go unseen
                p = uint16_t(p + 2);
                continue;
            }
            if (modelHexDigit(n)) {  // a colour code, or a tilde that vanishes before one digit
                const uint8_t low = image.byteAt(uint16_t(p + 1));
                if (modelHexDigit(low)) {
                    attribute = uint8_t(modelHexValue(n) * 16 + modelHexValue(low));
                    p = uint16_t(p + 2);
                }
                continue;
            }
            if (n == '~') ++p;  // an escaped tilde shows one tilde
        }
        row[column++] = {b, attribute};
    }
    return attribute;
}

// Rows 1-23 after the text area is cleared in `attribute` and the page from topLine is drawn.
inline ModelPage modelPage(const DocumentImage& image, int topLine, int columnOffset, uint8_t attribute) {
    ModelPage page;
    for (auto& row : page.rows) row.fill(Cell{' ', attribute});
    const int textLines = image.lineCount() - 1;
    for (int r = 0; r < 23 && topLine + r < textLines; ++r) {
        uint16_t p = image.lineStart(int16_t(topLine + r));
        const int offset = columnOffset > 0 ? columnOffset : 0;
        int skipped = 0;
        while (skipped < offset && image.byteAt(p) != CR && image.byteAt(p) != LF) ++skipped, ++p;
        if (skipped == offset) attribute = modelLine(image, p, attribute, page.rows[size_t(r)]);
    }
    page.attribute = attribute;
    return page;
}

}  // namespace selfdoc::fuzz
