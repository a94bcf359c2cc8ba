// How each cell looks on the terminal: its glyph and visible style packed in one number, worked out once per byte.
#include "platform/unix/cell_looks.h"

#include <cstddef>

namespace selfdoc {

namespace {

// Packs a cell's look into one number and works out style, key and glyph bytes for all 256 byte
// values ahead of drawing. The style key fills bits 0 to 11, and a Look has its character from bit
// 12 up.
constexpr uint16_t reverseBit = 1 << 11;
constexpr uint16_t boldBit = 1 << 10;
constexpr uint16_t backgroundBits = 31 << 5;

// Writes no terminating zero; three bytes are the most, so c must stay below 0x10000.
size_t encodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | c >> 6);
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | c >> 12);
    out[1] = char(0x80 | (c >> 6 & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace

// Colours are stored one higher, so -1 fits as 0: foreground 7, background -1 and bold give 8 + 0
// + 1024 = 1032.
uint16_t styleKeyOf(const CellStyle& style) {
    return uint16_t((style.foreground + 1) | (style.background + 1) << 5 | (style.bold ? boldBit : 0) |
                    (style.reverse ? reverseBit : 0));
}

bool isBlank(Look look) { return look >> 12 == U' ' && (look & reverseBit) == 0; }

int16_t backgroundOf(Look look) { return int16_t(((look & backgroundBits) >> 5)) - 1; }

void CellLooks::setUp(ColourMode colours, GlyphSet glyphs) {
    for (int byte = 0; byte < 256; ++byte) {
        style_[byte] = styleFor(uint8_t(byte), colours);
        styleKey_[byte] = selfdoc::styleKeyOf(style_[byte]);
        glyph_[byte] = glyphFor(uint8_t(byte), glyphs);
        glyphLength_[byte] = uint8_t(encodeUtf8(glyph_[byte], glyphText_[byte]));
    }
}

}  // namespace selfdoc
