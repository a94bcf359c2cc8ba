// How each cell looks on the terminal: its glyph and visible style packed in one number, worked out once per byte.
#pragma once

#include <cstdint>

#include "console/video_buffer.h"
#include "platform/unix/painter/colours.h"
#include "platform/unix/painter/glyphs.h"

namespace selfdoc {

// A look: the glyph in the high bits, then reverse, bold, background + 1, foreground + 1.
using Look = uint32_t;
inline constexpr Look unknownLook = 0xFFFFFFFF;
inline constexpr Look clearedLook = Look(U' ') << 12;  // a blank in the terminal's own colours

// The style bits of a look.
uint16_t styleKeyOf(const CellStyle& style);
inline constexpr uint16_t reverseBit = 1 << 11;
// A blank shows only its background.
inline bool isBlank(Look look) { return (look & (~Look(0) << 12 | reverseBit)) == Look(U' ') << 12; }
int16_t backgroundOf(Look look);

class CellLooks {
public:
    void setUp(ColourMode colours, GlyphSet glyphs);

    // A blank keeps its foreground too: terminals draw the cursor standing on it in that colour.
    Look lookOf(Cell cell) const {
        const Look glyph = Look(glyph_[cell.character]) << 12;
        return glyph == clearedLook && blackBlanksCleared_ && blackBackground_[cell.attribute] ? clearedLook
                                                                                             : glyph | styleKey_[cell.attribute];
    }
    // The terminal's own background is black: a blank on black looks as one in its own colours,
    // and is taken for one, so that the terminal's erase may leave it even without bce.
    void clearBlackBlanks() { blackBlanksCleared_ = true; }
    const CellStyle& styleOf(uint8_t attribute) const { return style_[attribute]; }
    uint16_t styleKeyOf(uint8_t attribute) const { return styleKey_[attribute]; }
    // The glyph's bytes as the terminal takes them (UTF-8, or ASCII).
    const char* glyphText(uint8_t character) const { return glyphText_[character]; }
    uint8_t glyphLength(uint8_t character) const { return glyphLength_[character]; }

private:
    CellStyle style_[256] = {};
    uint16_t styleKey_[256] = {};
    char32_t glyph_[256] = {};
    char glyphText_[256][4] = {};
    uint8_t glyphLength_[256] = {};
    bool blackBackground_[256] = {};  // black background, not in reverse
    bool blackBlanksCleared_ = false;
};

}  // namespace selfdoc
