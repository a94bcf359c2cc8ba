// A line's markup as the viewer reads it: what the line renderer draws, and where the
// function keys' marker search stops.
#include "pack/markup_scan.h"

#include "document/line_renderer.h"

namespace selfdoc {

namespace {

constexpr uint8_t cellsPerRow = 80;

uint8_t byteOf(std::string_view line, size_t at) { return at < line.size() ? uint8_t(line[at]) : lineEndByte; }

// The item that starts at `at` (at < line.size()), as drawLine reads it.
MarkupItem readItem(std::string_view line, size_t at) {
    const uint8_t b = uint8_t(line[at]);
    if (b != tilde) return {MarkupKind::cell, at, 1, b};
    const uint8_t n = byteOf(line, at + 1);
    if (n == tilde) return {MarkupKind::escapedTilde, at, 2, tilde};
    if (n == hashSign) {
        const uint8_t c = byteOf(line, at + 2);
        return {MarkupKind::marker, at, at + 2 < line.size() ? 3u : 2u, c};
    }
    if (isHexDigit(n)) {
        const uint8_t low = byteOf(line, at + 2);
        if (isHexDigit(low)) return {MarkupKind::colour, at, 3, uint8_t(hexValue(n) << 4 | hexValue(low))};
        return {MarkupKind::vanishedTilde, at, 1, tilde};
    }
    return {MarkupKind::loneTilde, at, 1, tilde};
}

}  // namespace

std::vector<TextLine> textLines(std::string_view text) {
    std::vector<TextLine> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back({start, text.substr(start, stop - start)});
        start = stop + 2;
    }
    return lines;
}

std::vector<MarkupItem> readAsDrawn(std::string_view line) {
    std::vector<MarkupItem> items;
    for (size_t at = 0; at < line.size();) {
        items.push_back(readItem(line, at));
        at += items.back().length;
    }
    return items;
}

size_t drawnEnd(std::string_view line, size_t from) {
    size_t at = from;
    for (uint8_t cells = 0; at < line.size() && cells < cellsPerRow;) {
        const MarkupItem item = readItem(line, at);
        at += item.length;
        if (item.takesCell()) ++cells;
    }
    return at < line.size() ? at : line.size();
}

std::optional<size_t> findMarkerInLine(std::string_view line, size_t from, uint8_t c) {
    size_t at = from;
    for (;;) {
        // Step 1: look for a tilde (a byte examined again comes back here as well).
        if (at >= line.size()) return std::nullopt;
        if (uint8_t(line[at]) != tilde) {
            ++at;
            continue;
        }
        if (at + 1 >= line.size()) return std::nullopt;
        if (uint8_t(line[at + 1]) != hashSign) {
            at += 2;  // an escaped tilde, or a tilde and a byte that begin no marker
            continue;
        }
        if (at + 2 >= line.size()) return std::nullopt;
        if (uint8_t(line[at + 2]) == c) return at;
        at += 2;  // k is examined as if just read in step 1
    }
}

std::vector<size_t> markerStops(std::string_view line, size_t from, uint8_t c) {
    std::vector<size_t> stops;
    for (std::optional<size_t> at = findMarkerInLine(line, from, c); at; at = findMarkerInLine(line, *at + 1, c))
        stops.push_back(*at);
    return stops;
}

}  // namespace selfdoc
