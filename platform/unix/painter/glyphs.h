// What a screen cell's byte looks like on a terminal: its code page 437 glyph, or the closest ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace selfdoc {

enum class GlyphSet : uint8_t { unicode, ascii };

// The character to draw for a cell byte; never a control character (NUL draws as a blank).
char32_t glyphFor(uint8_t byte, GlyphSet set);

// The ASCII character closest to the byte's glyph: box drawing as + - | =, shades as #,
// accented letters as their base letter, arrows as ^ v > <.
char asciiGlyphFor(uint8_t byte);

// The glyphs the locale can show: code page 437's own under UTF-8, ASCII stand-ins otherwise.
// The locale is the first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
GlyphSet localeGlyphSet();
// True for a locale name whose codeset is UTF-8 ("en_GB.UTF-8", "C.utf8@euro").
bool isUtf8Locale(std::string_view locale);

}  // namespace selfdoc
