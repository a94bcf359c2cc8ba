// The fixed frame of the screen: title row, text area clear, status row.
#include "viewer/screen_frame.h"

namespace selfdoc {

namespace {

constexpr uint8_t rowDigitsAt = 67;
constexpr uint8_t columnDigitsAt = 76;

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
    Console& console = viewer.console;
    console.scrollUp(0, viewer.state.currentAttribute, {firstTextRow, 0}, {lastTextRow, screenColumns - 1});
    for (uint8_t k = 0; k < screenColumns; ++k) {
        console.setCursor(0, k);
        console.writeCell(viewer.image.titleByte(k), titleAttribute, 1);
    }
}

void drawStatus(Viewer& viewer) {
    const StatusRow row = statusRowFor(viewer.state.topLine, viewer.state.columnOffset);
    for (uint8_t k = 0; k < screenColumns; ++k) {
        viewer.console.setCursor(statusRow, k);
        viewer.console.writeCell(row[k], titleAttribute, 1);
    }
}

}  // namespace selfdoc
