// Code page 437: the glyph of every byte, as the screen shows it and the pack tool reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace selfdoc {

// The graphic mapping: control bytes 01h-1Fh and 7Fh are glyphs too; 00h is U+0000 (a blank).
// Every glyph lies in the Basic Multilingual Plane, so 16 bits hold it.
extern const std::array<char16_t, 256> cp437ToUnicode;

// The byte, first or later, whose glyph is character; none where code page 437 has no such
// glyph. From 80h on, it is how a letter typed beyond ASCII arrives.
std::optional<uint8_t> cp437ByteOf(char32_t character, uint8_t first = 0x80);

// Writes c (below 10000h) as UTF-8 into out, which has room for 3 bytes; the bytes written.
size_t encodeUtf8(char32_t c, char* out);

}  // namespace selfdoc
