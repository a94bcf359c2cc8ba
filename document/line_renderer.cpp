// Turns document lines into screen cells, reading their colour and marker markup.
#include "document/line_renderer.h"

#include "document/markup.h"

namespace selfdoc {

void drawLine(LineRenderer& renderer, uint16_t p) {
    uint8_t column = 0;
    for (;;) {
        renderer.screen.setCursor(renderer.row, column);
        // Markup takes no cell: read on until a byte that is shown, or the line's end.
        MarkupItem item = readMarkupAt(renderer.image, p);
        for (; !item.takesCell(); item = readMarkupAt(renderer.image, p)) {
            if (item.kind == Markup::lineEnd) return;
            if (item.kind == Markup::colour) renderer.attribute = item.value;
            p = uint16_t(p + item.length);
        }
        p = uint16_t(p + item.length);
        renderer.screen.writeCell(item.value, renderer.attribute, 1);
        if (++column == screenColumns) return;
    }
}

}  // namespace selfdoc
