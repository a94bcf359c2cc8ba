// A line's markup as the viewer reads it: what the line renderer draws, and where the
// function keys' marker search stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "document/markup.h"

namespace selfdoc {

// A markup item of a line, with its place in the line.
struct LineMarkup {
    Markup kind;
    size_t at;      // the item's first byte within the line
    size_t length;  // bytes it takes (a marker whose byte is the line end: 2)
    uint8_t value;  // the byte shown, the attribute, or the marker byte
    bool takesCell() const { return MarkupItem{kind, 0, value}.takesCell(); }
};

// A line of CR LF text: where it starts, and its content without the CR LF.
struct TextLine {
    size_t start;
    std::string_view content;
};
std::vector<TextLine> textLines(std::string_view text);

// The item that starts at byte `at` of a line's content (the line end past its last byte).
LineMarkup markupAt(std::string_view line, size_t at);

// line is a line's content, without its CR LF. Reads it as the renderer does from the
// line's first byte, past the 80th cell too.
std::vector<LineMarkup> readAsDrawn(std::string_view line);

// The byte just past the last one the renderer reads when drawing line from byte `from`
// (it stops after 80 cells or at the line's end).
size_t drawnEnd(std::string_view line, size_t from);

// The marker search within one line, from byte `from`: the byte of the tilde of the first
// marker c found, if any.
std::optional<size_t> findMarkerInLine(std::string_view line, size_t from, uint8_t c);

// Every byte where repeated presses of the key for c stop in line, searching from `from`
// (each press resumes after the tilde of the last stop).
std::vector<size_t> markerStops(std::string_view line, size_t from, uint8_t c);

}  // namespace selfdoc
