// The document as a reader sees it, for a standard output that is no screen.
#include "platform/shared/text_as_read.h"

#include "document/markup.h"

namespace selfdoc {

bool writeTextAsRead(const DocumentImage& image, TextOutput& out) {
    for (int16_t i = 0; i + 1 < image.lineCount(); ++i) {
        for (uint16_t at = image.lineStart(i);;) {
            const MarkupItem item = readMarkupAt(image, at);
            if (item.kind == Markup::lineEnd) break;
            at = uint16_t(at + item.length);
            if (item.takesCell() && !out.glyph(item.value)) return false;
        }
        if (!out.lineEnd()) return false;
    }
    return true;
}

}  // namespace selfdoc
