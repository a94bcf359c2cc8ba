// The order in which find and the bookmark keys visit the lines, shared by both.
#include "viewer/commands/line_search.h"

#include <algorithm>

namespace selfdoc {

namespace {

std::optional<LineHit> tryLine(const DocumentImage& image, int32_t i, int32_t from, const LineTest& test) {
    const std::optional<uint16_t> address = lineByteAddress(image, int16_t(i), from);
    if (!address) return std::nullopt;
    // The line's start goes along with the search address because MarkerTest reports its hit as an
    // offset from that start.
    const std::optional<uint16_t> found = test.match(image.lineStart(int16_t(i)), *address);
    if (!found) return std::nullopt;
    return LineHit{int16_t(i), *found};
}

}  // namespace

std::optional<LineHit> searchLines(const DocumentImage& image, int32_t s, int32_t p, const LineTest& test) {
    const int32_t lastTextLine = image.lineCount() - 2;
    // False when findAgain passes a line past the last one; the wrap-around below then does the
    // work.
    if (s >= 0 && s <= lastTextLine)
        if (const auto hit = tryLine(image, s, p, test)) return hit;
    for (int32_t i = std::max<int32_t>(s + 1, 0); i <= lastTextLine; ++i)
        if (const auto hit = tryLine(image, i, 0, test)) return hit;
    for (int32_t i = 1; i <= std::min(s, lastTextLine); ++i)
        if (const auto hit = tryLine(image, i, 0, test)) return hit;
    return std::nullopt;
}

}  // namespace selfdoc
