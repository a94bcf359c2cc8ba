// Which function key reaches each marker of a document, and where the keys stop at no marker.
#include "pack/checks/marker_reach.h"

#include <algorithm>
#include <array>
#include <optional>

#include "pack/reading/markup_scan.h"
#include "viewer/commands/bookmarks.h"

namespace selfdoc {

namespace {

SourcePlace placeOf(size_t lineIndex, size_t byte) { return {lineIndex + 1, byte + 1}; }

// Line 0 is searched only as the top line, from the byte after the first shown one.
size_t searchStart(size_t lineIndex) { return lineIndex == 0 ? 1 : 0; }

bool hasTilde(std::string_view line) { return line.find(char(tilde)) != std::string_view::npos; }

}  // namespace

// Digit 0 stands for the tenth key. The empty result matters too: listMarkers reads it as "no key
// reaches this character".
std::string keyForMarker(uint8_t character) {
    if (character == '0') return "F10";
    if (character >= '1' && character <= '9') return "F" + std::string(1, char(character));
    return {};
}

std::vector<MarkerEntry> listMarkers(std::string_view text) {
    std::vector<MarkerEntry> markers;
    const std::vector<TextLine> lines = textLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].content;
        if (!hasTilde(line)) continue;
        // An empty optional means the digit has not been searched yet, while an empty vector means
        // it was searched and the key stops nowhere.
        std::array<std::optional<std::vector<size_t>>, 10> stopsOf;  // by digit, found once a line
        for (const LineMarkup& item : readAsDrawn(line)) {
            if (item.kind != Markup::marker) continue;
            MarkerEntry entry{placeOf(i, item.at), item.value, MarkerReach::byKey};
            // The order of these tests decides the answer. A line end has no key either, so it
            // must be caught before noKey. A marker at the document's first byte lies before the
            // search start, so it would otherwise come out as misread.
            if (isLineEnd(item.value)) {
                entry.reach = MarkerReach::lineEnd;
            } else if (keyForMarker(item.value).empty()) {
                entry.reach = MarkerReach::noKey;
            } else if (i == 0 && item.at == 0) {
                entry.reach = MarkerReach::atFirstByte;
            } else if (item.at > largestViewOffset) {
                entry.reach = MarkerReach::tooFarIn;
            } else {
                // The noKey branch has already taken every character but 0-9, so the index stays
                // within 0 to 9.
                std::optional<std::vector<size_t>>& stops = stopsOf[size_t(item.value - '0')];
                if (!stops) stops = markerStops(line, searchStart(i), item.value);
                if (!std::binary_search(stops->begin(), stops->end(), item.at))
                    entry.reach = MarkerReach::misread;
                else if (i == 0)
                    entry.reach = MarkerReach::byKeyFromTop;
            }
            markers.push_back(entry);
        }
    }
    return markers;
}

// Works the other way round from listMarkers: it starts from each key's stops and keeps those
// where readAsDrawn finds no marker of that digit.
std::vector<FalseStop> listFalseStops(std::string_view text) {
    std::vector<FalseStop> found;
    const std::vector<TextLine> lines = textLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].content;
        if (!hasTilde(line)) continue;
        const std::vector<LineMarkup> items = readAsDrawn(line);
        for (uint8_t c = '0'; c <= '9'; ++c) {
            std::vector<size_t> hidden;  // in line order
            for (const LineMarkup& item : items)
                if (item.kind == Markup::marker && item.value == c) hidden.push_back(item.at);
            for (const size_t stop : markerStops(line, searchStart(i), c)) {
                // Leaving the loop here relies on the stops being in ascending order, as the
                // binary search in listMarkers does.
                if (stop > largestViewOffset) break;
                if (!std::binary_search(hidden.begin(), hidden.end(), stop))
                    found.push_back({placeOf(i, stop), c, line.substr(stop + 1, 2)});
            }
        }
    }
    // Within a line the stops were gathered digit by digit, so they need sorting by column. Equal
    // places keep their digit order.
    std::stable_sort(found.begin(), found.end(), [](const FalseStop& a, const FalseStop& b) {
        return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
    });
    return found;
}

}  // namespace selfdoc
