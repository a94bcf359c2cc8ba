// UTF-8 to code page 437 and back, through the glyph table the viewer draws with.
#include "pack/reading/utf8_transcoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "console/cp437.h"

namespace selfdoc {

namespace {

bool isContinuation(uint8_t b, uint8_t low = 0x80, uint8_t high = 0xBF) { return b >= low && b <= high; }

// The glyph table inverted: (character, byte) pairs sorted by character.
using GlyphIndex = std::array<std::pair<char32_t, uint8_t>, 256>;

GlyphIndex makeGlyphIndex() {
    GlyphIndex index{};
    for (size_t b = 0; b < 256; ++b) index[b] = {cp437ToUnicode[b], uint8_t(b)};
    std::sort(index.begin(), index.end());
    return index;
}

const GlyphIndex& glyphIndex() {
    static const GlyphIndex index = makeGlyphIndex();
    return index;
}

// Characters that would be invisible, or would steer the terminal, if printed in a message.
const char* unprintableKind(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return "a control character";
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
        (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F))
        return "a combining mark";
    if (c == 0xFEFF) return "a byte-order mark";
    if (c == 0x00AD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F) || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F))
        return "an invisible formatting character";
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return "a private-use character";
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return "a noncharacter";
    return nullptr;
}

}  // namespace

Utf8Step readUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return uint8_t(text[at + k]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    size_t length;
    char32_t value;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {lead, 1, false};
    }
    for (size_t k = 1; k < length; ++k) {
        const bool fits = at + k < text.size() &&
                          (k == 1 ? isContinuation(byte(k), low, high) : isContinuation(byte(k)));
        if (!fits) return {lead, k, false};
        value = value << 6 | (byte(k) & 0x3F);
    }
    return {value, length, true};
}

bool isValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Step step = readUtf8(text, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::optional<uint8_t> cp437ByteFor(char32_t character) {
    if ((character >= 0x01 && character <= 0x1F) || character == 0x7F) return uint8_t(character);
    const GlyphIndex& index = glyphIndex();
    const auto at = std::lower_bound(index.begin(), index.end(), std::pair<char32_t, uint8_t>{character, 0});
    if (at == index.end() || at->first != character) return std::nullopt;
    return at->second;
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const char32_t glyph = cp437ToUnicode[uint8_t(b)];
        appendUtf8(out, glyph == 0 ? U' ' : glyph);
    }
    return out;
}

std::string describeCharacter(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(character));
    std::string out = code;
    out += " (";
    if (const char* kind = unprintableKind(character)) {
        out += kind;
    } else {
        appendUtf8(out, character);
    }
    out += ')';
    return out;
}

}  // namespace selfdoc
