// Which function key reaches each marker of a document, and where the keys stop at no marker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/reading/document_source.h"

namespace selfdoc {

// How a marker the screen hides (~#c) is reached.
enum class MarkerReach : uint8_t {
    byKey,          // its function key stops there
    byKeyFromTop,   // in the first line: only while the first line is at the top
    atFirstByte,    // the first byte of the document: the search begins after it
    misread,        // the search takes its tilde for part of the code before it
    noKey,          // its character is not 0-9
    lineEnd,        // ~# at the end of a line: the line end stands as its character
    tooFarIn,       // past largestViewOffset in its line, further than the view's offset goes
};

struct MarkerEntry {
    SourcePlace place;
    uint8_t character;  // the marker byte (CR for lineEnd)
    MarkerReach reach;
};

// A place where a key's search stops, taking it for a marker the screen does not hide.
struct FalseStop {
    SourcePlace place;      // of the tilde the search stops at
    uint8_t character;      // the digit of the key
    std::string_view shown;  // the bytes after the tilde, which the screen shows
};

// "F1" ... "F10" for the digits 1-9 and 0, otherwise empty.
std::string keyForMarker(uint8_t character);

// text is CR LF text. Every marker the screen hides, in document order.
std::vector<MarkerEntry> listMarkers(std::string_view text);
// The false stops, in document order; shown points into text.
std::vector<FalseStop> listFalseStops(std::string_view text);

}  // namespace selfdoc
