// The viewer's screen: the title row, the page of text in rows 1-23, the status row.
#include "viewer/screen_frame.h"

#include "document/line_renderer.h"

namespace selfdoc {

namespace {

// Paints the 80-column screen from the viewer's state, cell by cell through its Screen. A full
// redraw clears the text rows and writes the title, then draws the page, then the status row. The
// view position picks the lines and the bytes skipped in them, while currentAttribute passes from
// one drawn row to the next, so drawing order affects colour.
constexpr uint8_t rowDigitsAt = 67;
constexpr uint8_t columnDigitsAt = 76;

// The pieces fill exactly 80 cells: 36 for head, 8 for arrows with commas, 36 for tail. Changing
// any text before the zeros moves the digit positions 67 and 76.
constexpr StatusRow statusTemplate() {
    constexpr char head[] = "Esc=Quit,T=Print,F=Find,C=Cont,Keys=";
    constexpr uint8_t arrows[] = {0x18, 0x19, 0x1A, 0x1B};
    constexpr char tail[] = "PgUp,PgDn,Home,End,Row=0000,Col=000 ";
    StatusRow row{};
    size_t k = 0;
    for (size_t i = 0; i + 1 < sizeof head; ++i) row[k++] = uint8_t(head[i]);
    for (uint8_t arrow : arrows) {
        row[k++] = arrow;
        row[k++] = ',';
    }
    for (size_t i = 0; i + 1 < sizeof tail; ++i) row[k++] = uint8_t(tail[i]);
    return row;
}

// The low `places` decimal digits of value, by repeated unsigned 16-bit division.
void writeDigits(StatusRow& row, uint8_t at, uint8_t places, uint16_t value) {
    // Fills from the right, so short values keep leading zeros and higher digits drop out: 1234 in
    // three places gives 234.
    for (uint8_t k = places; k-- > 0;) {
        row[at + k] = uint8_t('0' + value % 10);
        value = uint16_t(value / 10);
    }
}

}  // namespace

StatusRow statusRowFor(int16_t topLine, int16_t columnOffset) {
    StatusRow row = statusTemplate();
    writeDigits(row, rowDigitsAt, 4, uint16_t(topLine + 1));
    writeDigits(row, columnDigitsAt, 3, uint16_t(columnOffset + 1));
    return row;
}

void drawFrame(Viewer& viewer) {
    Screen& screen = viewer.screen;
    screen.scrollUp(0, viewer.state.currentAttribute, {firstTextRow, 0}, {lastTextRow, screenColumns - 1});
    for (uint8_t k = 0; k < screenColumns; ++k) {
        screen.setCursor(0, k);
        screen.writeCell(viewer.image.titleByte(k), titleAttribute, 1);
    }
}

void drawStatus(Viewer& viewer) {
    const bool notice = viewer.notice[0] != 0;
    const StatusRow status = statusRowFor(viewer.state.topLine, viewer.state.columnOffset);
    const uint8_t* row = notice ? viewer.notice.data() : status.data();
    const uint8_t attribute = notice ? noticeAttribute : titleAttribute;
    for (uint8_t k = 0; k < screenColumns; ++k) {
        viewer.screen.setCursor(statusRow, k);
        viewer.screen.writeCell(row[k], attribute, 1);
    }
    // Cleared only after the loop, because row may point into this very array.
    viewer.notice[0] = 0;
}

void drawTextRow(Viewer& viewer, int16_t i, uint8_t row) {
    // A line no longer than the offset stays blank.
    const std::optional<uint16_t> from = lineByteAddress(viewer.image, i, viewer.state.columnOffset);
    if (!from) return;
    LineRenderer renderer{viewer.image, viewer.screen, viewer.state.currentAttribute, row};
    drawLine(renderer, *from);
    viewer.state.currentAttribute = renderer.attribute;
}

void drawPage(Viewer& viewer) {
    // With a lineCount of 100, index 98 is the last one drawn; rows past it are left untouched.
    const int lastShown = viewer.image.lineCount() - 2;
    int i = viewer.state.topLine;
    for (uint8_t row = firstTextRow; row <= lastTextRow && i <= lastShown; ++row, ++i) drawTextRow(viewer, int16_t(i), row);
}

void redraw(Viewer& viewer) {
    drawFrame(viewer);
    drawPage(viewer);
    drawStatus(viewer);
}

}  // namespace selfdoc
