// Everything the viewer holds for the run: the view, the entry fields, and where it draws.
#pragma once

#include <cstdint>

#include "viewer/input_field.h"
#include "console/console.h"
#include "document/document_image.h"

namespace selfdoc {

struct ViewerState {
    int16_t topLine = 0;        // document line shown on row 1
    int16_t columnOffset = 0;   // bytes skipped at the start of every shown line
    uint16_t drawRow = 0;       // row the line renderer writes to
    uint8_t currentAttribute = 0x07;
};

// Where a handler sends the command loop next.
enum class ReEntry : uint8_t { home, redraw, status, key, quit };

// The one instance the command loop owns; handlers take it, change it and return a ReEntry.
struct Viewer {
    Viewer(const DocumentImage& documentImage, Console& viewerConsole)
        : image(documentImage), console(viewerConsole) {}

    const DocumentImage& image;
    Console& console;
    ViewerState state;

    InputField lineNumberField{4};
    InputField findField{63};
    InputField fileNameField{64};
    uint8_t insertMode = 0;     // shared by all fields, kept between uses
    uint16_t searchLength = 0;  // characters of the last search text
};

inline constexpr uint8_t titleAttribute = 0x0F;
inline constexpr uint8_t statusRow = 24;
inline constexpr uint8_t firstTextRow = 1;
inline constexpr uint8_t lastTextRow = 23;
inline constexpr uint8_t textRows = 23;

}  // namespace selfdoc
