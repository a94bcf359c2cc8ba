// A line's markup as the viewer reads it: what the line renderer draws, and where the
// function keys' marker search stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace selfdoc {

enum class MarkupKind : uint8_t {
    cell,           // an ordinary byte, one cell
    escapedTilde,   // ~~: one tilde cell
    loneTilde,      // a tilde that nothing special follows: shown as itself
    vanishedTilde,  // a tilde before one hex digit and a non-digit: shows nothing
    colour,         // ~hh: sets the attribute
    marker,         // ~#c: shows nothing; c may be the CR that ends the line
};

struct MarkupItem {
    MarkupKind kind;
    size_t at;      // the item's first byte within the line
    size_t length;  // bytes it takes (a marker whose byte is the CR: 2)
    uint8_t value;  // the byte shown, the attribute, or the marker byte
    bool takesCell() const {
        return kind == MarkupKind::cell || kind == MarkupKind::escapedTilde || kind == MarkupKind::loneTilde;
    }
};

inline constexpr uint8_t lineEndByte = 0x0D;

// A line of CR LF text: where it starts, and its content without the CR LF.
struct TextLine {
    size_t start;
    std::string_view content;
};
std::vector<TextLine> textLines(std::string_view text);

// line is a line's content, without its CR LF. Reads it as the renderer does from the
// line's first byte, past the 80th cell too.
std::vector<MarkupItem> readAsDrawn(std::string_view line);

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
