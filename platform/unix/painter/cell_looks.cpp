// How each cell looks on the terminal: its glyph and visible style packed in one number, worked out once per byte.
#include "platform/unix/painter/cell_looks.h"

#include <cstddef>

#include "console/cp437.h"

namespace selfdoc {

namespace {

constexpr uint16_t boldBit = 1 << 10;
constexpr uint16_t backgroundBits = 31 << 5;

}  // namespace

uint16_t styleKeyOf(const CellStyle& style) {
    return uint16_t((style.foreground + 1) | (style.background + 1) << 5 | (style.bold ? boldBit : 0) |
                    (style.reverse ? reverseBit : 0));
}

int16_t backgroundOf(Look look) { return int16_t(((look & backgroundBits) >> 5)) - 1; }

void CellLooks::setUp(ColourMode colours, GlyphSet glyphs) {
    for (int byte = 0; byte < 256; ++byte) {
        style_[byte] = styleFor(uint8_t(byte), colours);
        styleKey_[byte] = selfdoc::styleKeyOf(style_[byte]);
        glyph_[byte] = glyphFor(uint8_t(byte), glyphs);
        glyphLength_[byte] = uint8_t(encodeUtf8(glyph_[byte], glyphText_[byte]));
        blackBackground_[byte] = style_[byte].background == 0 && !style_[byte].reverse;
    }
    blackBlanksCleared_ = false;
}

}  // namespace selfdoc
