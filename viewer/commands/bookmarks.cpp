// F1-F10: jump to the next bookmark marker of a key.
#include "viewer/commands/bookmarks.h"

#include <limits>

#include "viewer/commands/text_search.h"
#include "document/line_renderer.h"

namespace selfdoc {

namespace {

constexpr uint16_t largestViewOffset = std::numeric_limits<int16_t>::max();

// Byte of marker c's tilde within its line. The view's offset is signed 16-bit, so a marker
// further into its line cannot be shown; nor can any after it, and the line counts as no hit.
std::optional<uint16_t> markerOffset(const DocumentImage& image, uint16_t lineStart, uint16_t from, uint8_t c) {
    const std::optional<uint16_t> tildeAt = findMarkerInLine(image, from, c);
    if (!tildeAt) return std::nullopt;
    const uint16_t m = uint16_t(*tildeAt - lineStart);
    if (m > largestViewOffset) return std::nullopt;
    return m;
}

}  // namespace

std::optional<uint16_t> findMarkerInLine(const DocumentImage& image, uint16_t from, uint8_t c) {
    uint16_t at = from;
    uint8_t b = image.byteAt(at);
    for (;;) {
        if (b == CR) return std::nullopt;
        if (b != tilde) {
            b = image.byteAt(++at);
            continue;
        }
        const uint16_t tildeAt = at;
        const uint8_t n = image.byteAt(++at);
        if (n == CR) return std::nullopt;
        if (n != hashSign) {  // an escaped tilde, or a tilde before an ordinary byte
            b = image.byteAt(++at);
            continue;
        }
        const uint8_t k = image.byteAt(++at);
        if (k == CR) return std::nullopt;
        if (k == c) return tildeAt;
        b = k;  // examined again: a tilde here may begin a marker
    }
}

ReEntry jumpToBookmark(Viewer& viewer, uint8_t marker) {
    ViewerState& state = viewer.state;
    const auto hit = searchLines(viewer.image, state.topLine, int32_t(state.columnOffset) + 1,
                                 [&](uint16_t lineStart, uint16_t from) {
                                     return markerOffset(viewer.image, lineStart, from, marker);
                                 });
    if (hit) {
        state.topLine = hit->line;
        state.columnOffset = int16_t(hit->found);
    }
    return ReEntry::redraw;
}

}  // namespace selfdoc
