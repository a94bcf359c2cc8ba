// Everything the viewer holds for the run: the view, the entry fields, and the services it uses.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"
#include "document/document_image.h"
#include "viewer/input_field.h"

namespace selfdoc {

struct ViewerState {
    int16_t topLine = 0;        // document line shown on row 1
    int16_t columnOffset = 0;   // bytes skipped at the start of every shown line
    uint8_t currentAttribute = 0x07;
};

// Where a handler sends the command loop next.
enum class ReEntry : uint8_t { home, redraw, status, key, quit };

// A message the status row shows in its place, once; its first byte is zero when there is none.
using Notice = std::array<uint8_t, screenColumns>;

// The one instance the command loop owns; handlers take it, change it and return a ReEntry.
struct Viewer {
    Viewer(const DocumentImage& documentImage, Screen& viewerScreen, KeyPort& viewerKeys, FileService& viewerFiles)
        : image(documentImage), screen(viewerScreen), keys(viewerKeys), files(viewerFiles) {}

    const DocumentImage& image;
    Screen& screen;
    KeyPort& keys;
    FileService& files;
    ViewerState state;

    InputField lineNumberField{4};
    InputField findField{63};
    InputField fileNameField{64};
    uint8_t insertMode = 0;     // shared by all fields, kept between uses
    uint16_t searchLength = 0;  // characters of the last search text
    uint8_t commandScan = 0;    // scan code of the key that started the running command
    Notice notice{};            // what the next status row shows instead: a failed write
};

inline constexpr uint8_t titleAttribute = 0x0F;
inline constexpr uint8_t noticeAttribute = 0x4F;
inline constexpr uint8_t statusRow = 24;
inline constexpr uint8_t firstTextRow = 1;
inline constexpr uint8_t lastTextRow = 23;
inline constexpr uint8_t textRows = 23;

}  // namespace selfdoc
