// How the viewer reads the bytes of a line: shown cells, and the markup that takes none.
#include "document/markup.h"

namespace selfdoc {

MarkupItem readMarkupAt(const DocumentImage& image, uint16_t address) {
    return readMarkup([&image](uint16_t a) { return image.byteAt(a); }, address);
}

}  // namespace selfdoc
