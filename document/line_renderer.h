// Turns document lines into screen cells, reading their colour and marker markup.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "document/document_image.h"

namespace selfdoc {

// What a line is drawn with: the row it goes to, and the colour the next cell takes, which
// the colour codes read on the way change.
struct LineRenderer {
    const DocumentImage& image;
    Screen& screen;
    uint8_t attribute;
    uint8_t row;
};

// Draws the line whose bytes begin at address p on the renderer's row, at most 80 cells.
void drawLine(LineRenderer& renderer, uint16_t p);

}  // namespace selfdoc
