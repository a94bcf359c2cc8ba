// Turns document lines into screen cells, interpreting the colour and marker markup.
#include "document/line_renderer.h"

namespace selfdoc {

bool isHexDigit(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

uint8_t hexValue(uint8_t b) {
    if (b <= '9') return uint8_t(b - '0');
    if (b <= 'F') return uint8_t(b - 'A' + 10);
    return uint8_t(b - 'a' + 10);
}

bool parseColourPair(Viewer& viewer, uint16_t q) {
    const uint8_t high = viewer.image.byteAt(q);
    const uint8_t low = viewer.image.byteAt(uint16_t(q + 1));
    if (!isHexDigit(high) || !isHexDigit(low)) return false;
    viewer.state.currentAttribute = uint8_t(hexValue(high) << 4 | hexValue(low));
    return true;
}

void drawLine(Viewer& viewer, uint16_t p) {
    const DocumentImage& image = viewer.image;
    Console& console = viewer.console;
    uint8_t column = 0;
    for (;;) {
        console.setCursor(uint8_t(viewer.state.drawRow), column);
        uint8_t b = image.byteAt(p++);
        // Markup takes no cell: loop until a byte that is shown, or the line's end.
        for (;;) {
            if (b == CR || b == LF) return;
            if (b != tilde) break;
            const uint8_t n = image.byteAt(p);
            if (n == tilde) {
                ++p;  // an escaped tilde shows one tilde
                break;
            }
            if (n == hashSign) {
                p = uint16_t(p + 2);  // the marker byte goes too, whatever it is
            } else if (isHexDigit(n)) {
                if (parseColourPair(viewer, p)) p = uint16_t(p + 2);
            } else {
                break;  // a lone tilde is shown; n is read as usual after it
            }
            b = image.byteAt(p++);
        }
        console.writeCell(b, viewer.state.currentAttribute, 1);
        if (++column == screenColumns) return;
    }
}

void drawTextRow(Viewer& viewer, int16_t i, uint8_t row) {
    viewer.state.drawRow = row;
    uint16_t p = viewer.image.lineStart(i);
    // The offset skips bytes unread, markup included; a line shorter than it stays blank.
    for (int16_t skipped = 0; skipped < viewer.state.columnOffset; ++skipped) {
        const uint8_t b = viewer.image.byteAt(p);
        if (b == CR || b == LF) return;
        ++p;
    }
    drawLine(viewer, p);
}

void drawPage(Viewer& viewer) {
    ViewerState& state = viewer.state;
    state.drawRow = firstTextRow;
    int i = state.topLine;
    for (int drawn = 0; drawn < textRows; ++drawn, ++i, ++state.drawRow) {
        if (i >= viewer.image.lineCount() - 1) return;
        drawTextRow(viewer, int16_t(i), uint8_t(state.drawRow));
    }
}

}  // namespace selfdoc
