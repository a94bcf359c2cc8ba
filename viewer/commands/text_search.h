// F and C: find a text regardless of letter case, and find it again; the line order searches share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "viewer/input_field.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

struct LineHit {
    int16_t line;    // the line with the first hit
    uint16_t found;  // what the line's test reported for it
};

// Address of byte p of line i, or nothing when p is at or beyond the line's CR.
std::optional<uint16_t> lineByteAddress(const DocumentImage& image, int16_t i, int32_t p);

// Visits the text lines in search order: line s from byte p, then lines s + 1 ... last, then
// the wrap-around 1 ... s from their first bytes (line 0 only ever in the first pass).
// match(lineStart, from) tests one line from address `from` up to its CR and returns
// std::optional<uint16_t>. s and p are wide so that topLine + 1 and offset + 1 never wrap.
template <typename Match>
std::optional<LineHit> searchLines(const DocumentImage& image, int32_t s, int32_t p, Match match) {
    const int32_t lastTextLine = image.lineCount() - 2;
    const auto tryLine = [&](int32_t i, int32_t from) -> std::optional<LineHit> {
        const std::optional<uint16_t> address = lineByteAddress(image, int16_t(i), from);
        if (!address) return std::nullopt;
        const std::optional<uint16_t> found = match(image.lineStart(int16_t(i)), *address);
        if (!found) return std::nullopt;
        return LineHit{int16_t(i), *found};
    };
    if (s >= 0 && s <= lastTextLine)
        if (const auto hit = tryLine(s, p)) return hit;
    for (int32_t i = std::max<int32_t>(s + 1, 0); i <= lastTextLine; ++i)
        if (const auto hit = tryLine(i, 0)) return hit;
    for (int32_t i = 1; i <= std::min(s, lastTextLine); ++i)
        if (const auto hit = tryLine(i, 0)) return hit;
    return std::nullopt;
}

// Byte b with a-z turned into A-Z; every other byte stays as it is.
constexpr uint8_t foldedCase(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - ('a' - 'A')) : b; }

// Whether the line holds the first searchLength characters of the (upper-case) search text
// from address `from` on, letters of the line compared in upper case.
bool findTextInLine(const DocumentImage& image, uint16_t from, const InputField& search, uint16_t searchLength);

// Turns every a-z of the field's text into A-Z.
void upperCaseField(InputField& field);

ReEntry find(Viewer& viewer);
ReEntry findAgain(Viewer& viewer);

}  // namespace selfdoc
