// F and C: find a text regardless of letter case, and find it again; the line order searches share.
#include "viewer/commands/text_search.h"

#include <algorithm>

namespace selfdoc {

namespace {

constexpr Prompt findPrompt = promptFor("Enter string:");
constexpr uint8_t findFieldColumn = 15;

// The following bytes from `at` equal the search text's characters 1 ... length - 1; a CR says
// the line ends first, so no later candidate can match either.
enum class Comparison : uint8_t { same, differs, lineEnded };

Comparison compareRest(const DocumentImage& image, uint16_t at, const InputField& search, uint16_t length) {
    const size_t last = std::min<size_t>(length, search.text.size());
    for (size_t k = 1; k < last; ++k, ++at) {
        const uint8_t b = image.byteAt(at);
        if (b == CR) return Comparison::lineEnded;
        if (foldedCase(b) != search.text[k]) return Comparison::differs;
    }
    return Comparison::same;
}

// Whether the line holds the first searchLength characters of the (upper-case) search text
// from address `from` on, letters of the line compared in upper case.
bool findTextInLine(const DocumentImage& image, uint16_t from, const InputField& search, uint16_t searchLength) {
    const uint8_t first = search.text[0];
    for (uint16_t at = from;; ++at) {
        const uint8_t b = image.byteAt(at);
        if (b == CR) return false;
        if (foldedCase(b) != first) continue;
        // A difference resumes the scan with the byte after this candidate's first byte.
        switch (compareRest(image, uint16_t(at + 1), search, searchLength)) {
        case Comparison::same:
            return true;
        case Comparison::lineEnded:
            return false;
        case Comparison::differs:
            break;
        }
    }
}

// A line holds the search text.
class TextTest final : public LineTest {
public:
    explicit TextTest(const Viewer& viewer) : viewer_(viewer) {}
    std::optional<uint16_t> match(uint16_t, uint16_t from) const override {
        if (!findTextInLine(viewer_.image, from, viewer_.findField, viewer_.searchLength)) return std::nullopt;
        return 0;
    }

private:
    const Viewer& viewer_;
};

std::optional<LineHit> searchText(const Viewer& viewer, int32_t s, int32_t p) {
    return searchLines(viewer.image, s, p, TextTest(viewer));
}

// A hit becomes the top line, shown from its first byte.
void showHit(Viewer& viewer, const std::optional<LineHit>& hit) {
    if (!hit) return;
    viewer.state.topLine = hit->line;
    viewer.state.columnOffset = 0;
}

// Turns every a-z of the field's text into A-Z.
void upperCaseField(InputField& field) {
    for (uint8_t k = 0; k < field.capacity && field.text[k] != 0; ++k) field.text[k] = foldedCase(field.text[k]);
}

}  // namespace

ReEntry find(Viewer& viewer) {
    Screen& screen = viewer.screen;
    writePrompt(screen, findPrompt);
    screen.setCursor(statusRow, findFieldColumn);
    if (editField(screen, viewer.keys, viewer.findField, viewer.insertMode) == escapeCharacter) return ReEntry::redraw;
    const uint8_t length = fieldLength(viewer.findField);
    if (length == 0) return ReEntry::redraw;
    viewer.searchLength = length;
    upperCaseField(viewer.findField);
    showHit(viewer, searchText(viewer, viewer.state.topLine, int32_t(viewer.state.columnOffset) + 1));
    return ReEntry::redraw;
}

ReEntry findAgain(Viewer& viewer) {
    showHit(viewer, searchText(viewer, int32_t(viewer.state.topLine) + 1, 0));
    return ReEntry::redraw;
}

}  // namespace selfdoc
