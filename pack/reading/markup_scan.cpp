// A line's markup as the viewer reads it: what the line renderer draws, and where the
// function keys' marker search stops.
#include "pack/reading/markup_scan.h"

#include "console/console.h"

namespace selfdoc {

namespace {

// The line as the reader sees it: its content, then the line end.
auto bytesOf(std::string_view line) {
    return [line](size_t at) { return at < line.size() ? uint8_t(line[at]) : CR; };
}

}  // namespace

LineMarkup markupAt(std::string_view line, size_t at) {
    const MarkupItem item = readMarkup(bytesOf(line), at);
    return {item.kind, at, item.length, item.value};
}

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

std::vector<LineMarkup> readAsDrawn(std::string_view line) {
    std::vector<LineMarkup> items;
    for (size_t at = 0; at < line.size();) {
        items.push_back(markupAt(line, at));
        at += items.back().length;
    }
    return items;
}

size_t drawnEnd(std::string_view line, size_t from) {
    size_t at = from;
    for (uint8_t cells = 0; at < line.size() && cells < screenColumns;) {
        const LineMarkup item = markupAt(line, at);
        at += item.length;
        if (item.takesCell()) ++cells;
    }
    return at < line.size() ? at : line.size();
}

std::optional<size_t> findMarkerInLine(std::string_view line, size_t from, uint8_t c) {
    return findMarker([line](size_t at) { return readMarkup(bytesOf(line), at); }, from, c);
}

std::vector<size_t> markerStops(std::string_view line, size_t from, uint8_t c) {
    std::vector<size_t> stops;
    for (std::optional<size_t> at = findMarkerInLine(line, from, c); at; at = findMarkerInLine(line, *at + 1, c))
        stops.push_back(*at);
    return stops;
}

}  // namespace selfdoc
