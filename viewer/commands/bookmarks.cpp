// F1-F10: jump to the next bookmark marker of a key.
#include "viewer/commands/bookmarks.h"

#include "console/scan_codes.h"
#include "document/markup.h"
#include "viewer/commands/line_search.h"

namespace selfdoc {

namespace {

// Byte of marker c's tilde within its line. A marker past largestViewOffset cannot be shown;
// nor can any after it, and the line counts as no hit.
std::optional<uint16_t> markerOffset(const DocumentImage& image, uint16_t lineStart, uint16_t from, uint8_t c) {
    const auto read = [&image](uint16_t address) { return readMarkupAt(image, address); };
    const std::optional<uint16_t> tildeAt = findMarker(read, from, c);
    if (!tildeAt) return std::nullopt;
    const uint16_t m = uint16_t(*tildeAt - lineStart);
    if (m > largestViewOffset) return std::nullopt;
    return m;
}

// A line holds marker c from the byte the search starts at.
class MarkerTest final : public LineTest {
public:
    MarkerTest(const DocumentImage& image, uint8_t c) : image_(image), c_(c) {}
    std::optional<uint16_t> match(uint16_t lineStart, uint16_t from) const override {
        return markerOffset(image_, lineStart, from, c_);
    }

private:
    const DocumentImage& image_;
    uint8_t c_;
};

}  // namespace

ReEntry jumpToBookmark(Viewer& viewer, uint8_t marker) {
    ViewerState& state = viewer.state;
    const auto hit =
        searchLines(viewer.image, state.topLine, int32_t(state.columnOffset) + 1, MarkerTest(viewer.image, marker));
    if (hit) {
        state.topLine = hit->line;
        state.columnOffset = int16_t(hit->found);
    }
    return ReEntry::redraw;
}

ReEntry jumpToBookmarkOfKey(Viewer& viewer) {
    // F1-F9 reach markers 1-9, F10 marker 0.
    const uint8_t key = viewer.commandScan;
    return jumpToBookmark(viewer, key == scan::f10 ? uint8_t('0') : uint8_t('1' + key - scan::f1));
}

}  // namespace selfdoc
