// What a screen cell's byte looks like on a terminal: its code page 437 glyph, or the closest ASCII.
#pragma once

#include <cstdint>

namespace selfdoc {

enum class GlyphSet : uint8_t { unicode, ascii };

// The character to draw for a cell byte; never a control character (NUL draws as a blank).
char32_t glyphFor(uint8_t byte, GlyphSet set);

// The ASCII character closest to the byte's glyph: box drawing as + - | =, shades as #,
// accented letters as their base letter, arrows as ^ v > <.
char asciiGlyphFor(uint8_t byte);

}  // namespace selfdoc
