// How the viewer reads the bytes of a line: shown cells, and the markup that takes none.
// The line renderer, the bookmark search and the pack tool's checks all read through here.
#pragma once

#include <cstdint>
#include <optional>

#include "document/document_image.h"

namespace selfdoc {

inline constexpr uint8_t tilde = 0x7E;
inline constexpr uint8_t hashSign = 0x23;

constexpr bool isHexDigit(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

constexpr uint8_t hexValue(uint8_t b) {
    if (b <= '9') return uint8_t(b - '0');
    if (b <= 'F') return uint8_t(b - 'A' + 10);
    return uint8_t(b - 'a' + 10);
}

constexpr bool isLineEnd(uint8_t b) { return b == CR || b == LF; }

enum class Markup : uint8_t {
    lineEnd,        // CR or LF: the line is over
    cell,           // an ordinary byte, one cell
    escapedTilde,   // ~~: one tilde cell
    loneTilde,      // a tilde that nothing special follows: shown as itself
    vanishedTilde,  // a tilde before one hex digit and a non-digit: shows nothing, the digit shows
    colour,         // ~hh: sets the attribute
    marker,         // ~#c: shows nothing; c is the bookmark key's character
};

struct MarkupItem {
    Markup kind;
    uint8_t length;  // bytes it takes; a marker whose byte is the line end leaves that byte
    uint8_t value;   // the byte shown, the attribute, or the marker byte

    constexpr bool takesCell() const {
        return kind == Markup::cell || kind == Markup::escapedTilde || kind == Markup::loneTilde;
    }
};

// The item that starts at `at`; byteAt(k) gives byte k of the text the line lies in.
template <typename ByteAt, typename Index>
constexpr MarkupItem readMarkup(ByteAt byteAt, Index at) {
    const uint8_t b = byteAt(at);
    if (isLineEnd(b)) return {Markup::lineEnd, 0, b};
    if (b != tilde) return {Markup::cell, 1, b};
    const uint8_t n = byteAt(Index(at + 1));
    if (n == tilde) return {Markup::escapedTilde, 2, tilde};
    if (n == hashSign) {
        const uint8_t c = byteAt(Index(at + 2));
        return {Markup::marker, uint8_t(isLineEnd(c) ? 2 : 3), c};
    }
    if (isHexDigit(n)) {
        const uint8_t low = byteAt(Index(at + 2));
        if (isHexDigit(low)) return {Markup::colour, 3, uint8_t(hexValue(n) << 4 | hexValue(low))};
        return {Markup::vanishedTilde, 1, tilde};
    }
    return {Markup::loneTilde, 1, tilde};
}

// The item at `address` of the document image.
MarkupItem readMarkupAt(const DocumentImage& image, uint16_t address);

// The bookmark search within a line from `at`: where the tilde of the first marker c stands;
// read(k) gives the item at byte k. The byte of a marker for another key is read again, as a
// tilde that may begin a marker.
template <typename Read, typename Index>
constexpr std::optional<Index> findMarker(Read read, Index at, uint8_t c) {
    for (;;) {
        const MarkupItem item = read(at);
        if (item.kind == Markup::lineEnd) return std::nullopt;
        if (item.kind == Markup::marker) {
            if (item.value == c) return at;
            if (item.length < 3) return std::nullopt;
            at = Index(at + 2);
            continue;
        }
        at = Index(at + item.length);
    }
}

}  // namespace selfdoc
