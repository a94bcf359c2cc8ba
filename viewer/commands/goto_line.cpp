// N: asks for a line number and shows the document from that line.
#include "viewer/commands/goto_line.h"

namespace selfdoc {

namespace {

constexpr Prompt lineNumberPrompt = promptFor("Enter line number:");
constexpr uint8_t lineNumberColumn = 19;
constexpr uint8_t numberPlaces = 4;
constexpr uint8_t mostLeadingSpaces = 3;

bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Line N on top (the first line for 0); beyond one past the last text line nothing changes.
void showLine(Viewer& viewer, uint16_t n) {
    if (n > viewer.image.lineCount()) return;
    viewer.state.topLine = n == 0 ? int16_t(0) : int16_t(n - 1);
}

}  // namespace

std::optional<uint16_t> readLineNumber(const InputField& field) {
    const auto& text = field.text;
    uint8_t k = 0;
    while (k < mostLeadingSpaces && text[k] == ' ') ++k;
    uint16_t n = 0;
    uint8_t digits = 0;
    for (; k < numberPlaces && text[k] != 0 && text[k] != ' '; ++k, ++digits) {
        if (!isDigit(text[k])) return std::nullopt;
        n = uint16_t(n * 10 + (text[k] - '0'));
    }
    if (digits == 0) return std::nullopt;
    return n;
}

ReEntry goToLine(Viewer& viewer) {
    Screen& screen = viewer.screen;
    writePrompt(screen, lineNumberPrompt);
    screen.setCursor(statusRow, lineNumberColumn);
    if (editField(screen, viewer.keys, viewer.lineNumberField, viewer.insertMode) == escapeCharacter) return ReEntry::redraw;
    if (const std::optional<uint16_t> n = readLineNumber(viewer.lineNumberField)) showLine(viewer, *n);
    return ReEntry::redraw;
}

}  // namespace selfdoc
