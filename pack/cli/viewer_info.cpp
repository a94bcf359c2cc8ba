// What --info shows about a packed viewer: title, sizes, markers and free space.
#include "pack/cli/viewer_info.h"

#include "document/document_image.h"
#include "pack/checks/marker_reach.h"
#include "pack/image/image_builder.h"
#include "pack/reading/utf8_transcoder.h"
#include "viewer/commands/bookmarks.h"

namespace selfdoc {

namespace {

// Builds one indented line per marker, such as "  12:5  marker X  " followed by the key or the
// reason there is none. Both the line-end case and the switch return directly, so a reach without
// a case of its own falls to the plain "no key".
std::string describeMarker(const MarkerEntry& marker) {
    std::string out = "  " + std::to_string(marker.place.line) + ":" + std::to_string(marker.place.column) + "  ";
    // This returns before the character is looked at, because a marker at a line end is reported
    // by its place alone.
    if (marker.reach == MarkerReach::lineEnd) return out + "~# at a line end (no key)";
    const char c = char(marker.character);
    // Byte 0 is spelled out as NUL instead of being put into the report as a raw zero byte.
    out += "marker " + (c == 0 ? std::string("NUL") : cp437ToUtf8(std::string_view(&c, 1))) + "  ";
    switch (marker.reach) {
    case MarkerReach::byKey: return out + keyForMarker(marker.character);
    case MarkerReach::byKeyFromTop: return out + keyForMarker(marker.character) + " (only from the top)";
    case MarkerReach::atFirstByte: return out + "no key (the document's first byte)";
    case MarkerReach::misread: return out + "no key (the search misreads it)";
    case MarkerReach::tooFarIn:
        return out + "no key (past byte " + std::to_string(largestViewOffset) + " of its line)";
    default: return out + "no key";
    }
}

}  // namespace

std::string describeViewer(const std::vector<uint8_t>& space) {
    const DocumentImage image(space.data());
    const std::string text = extractText(space);
    // Recounted from the text itself, not taken from the header's line count: 6 bytes in 2 lines
    // use 6 + 2 x 3 = 12.
    const size_t use = documentUse(text);
    std::string out = "title: " + cp437ToUtf8(extractTitle(space)) + "\n";
    out += "textLength: " + std::to_string(image.textLength()) + "\n";
    // The stored count includes the entry for the end of the text, so a document of 2 lines has a
    // lineCount of 3.
    const int lines = image.lineCount() - 1;
    out += "lineCount: " + std::to_string(image.lineCount()) + " (" + std::to_string(lines) +
           (lines == 1 ? " line)\n" : " lines)\n");
    const std::vector<MarkerEntry> markers = listMarkers(text);
    out += "markers: " + (markers.empty() ? std::string("none") : std::to_string(markers.size())) + "\n";
    for (const MarkerEntry& marker : markers) out += describeMarker(marker) + "\n";
    // The subtraction is unsigned and relies on the validated space: a text using more than the
    // capacity would wrap to a huge number.
    out += "free: " + std::to_string(documentCapacity - use) + " of " + std::to_string(documentCapacity) +
           " bytes (text and line table take " + std::to_string(use) + ")\n";
    return out;
}

}  // namespace selfdoc
