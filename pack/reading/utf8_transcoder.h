// UTF-8 to code page 437 and back, through the glyph table the viewer draws with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selfdoc {

// One step of reading UTF-8: a character, or a sequence that is not UTF-8.
struct Utf8Step {
    char32_t character = 0;
    size_t length = 1;  // bytes read; for a bad sequence, its longest valid-looking start
    bool valid = false;
};

// Reads the character that starts at text[at] (at < text.size()); strict: no overlong
// forms, no surrogates, nothing above U+10FFFF.
Utf8Step readUtf8(std::string_view text, size_t at);
bool isValidUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t character);

// The code page 437 byte that shows `character`: the byte whose glyph it is, or, for the
// control characters U+0001-U+001F and U+007F, the byte of the same value (shown as its
// glyph). U+0000 is 00h. None when no byte shows it.
std::optional<uint8_t> cp437ByteFor(char32_t character);

// Code page 437 bytes as UTF-8 glyphs, the way the screen shows them (00h as a blank).
std::string cp437ToUtf8(std::string_view bytes);

// "U+00E9 (é)", or a description in place of the character when it cannot be shown safely.
std::string describeCharacter(char32_t character);

}  // namespace selfdoc
