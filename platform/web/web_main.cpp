// The browser viewer's entry points: the page fills the data space, asks whether the image is
// sound, runs the command loop, and reads the cells and the cursor at every key wait.
#include <cstdint>

#include "console/cp437.h"
#include "console/us_keyboard.h"
#include "console/video_buffer.h"
#include "document/document_image.h"
#include "document/image_format.h"
#include "document/markup.h"
#include "platform/web/web_console.h"
#include "viewer/loop/command_loop.h"
#include "viewer/viewer_state.h"

#define SELFDOC_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

using namespace selfdoc;

uint8_t space[dataSpaceSize];
VideoBuffer video;
web::PageKeys keys;
web::PageFiles files;
// Character and attribute of every cell, row by row, as the page reads them.
uint8_t shownCells[screenRows * screenColumns * 2];
// The stack that asyncify saves a waiting viewer's calls into.
alignas(16) uint8_t asyncifyStack[4096];

const DocumentImage& image() {
    static const DocumentImage carried(space);
    return carried;
}

Viewer& viewer() {
    static Viewer running(image(), video, keys, files);
    return running;
}

}  // namespace

SELFDOC_EXPORT(data_space) uint8_t* dataSpace() { return space; }

// Why the image cannot be shown, or null when it is sound.
SELFDOC_EXPORT(image_problem) const char* imageProblem() {
    const ImageProblem problem = validateImage(DocumentImage(space));
    return problem == ImageProblem::none ? nullptr : describeImageProblem(problem);
}

// Returns when the viewer ends, or each time it waits for a key (the page rewinds it then).
SELFDOC_EXPORT(run) void run() { runCommandLoop(viewer()); }

// The document line on the screen's first text row, for the page's text view to keep the place.
SELFDOC_EXPORT(top_line) uint32_t topLine() { return uint32_t(viewer().state.topLine); }

// The text view reads the document through the same markup reader as the screen: the lines,
// and the item at each address as kind | length << 8 | value << 16.
SELFDOC_EXPORT(line_count) uint32_t lineCount() { return uint32_t(image().lineCount()); }
SELFDOC_EXPORT(line_start) uint32_t lineStart(uint32_t line) { return image().lineStart(int16_t(line)); }
SELFDOC_EXPORT(text_end) uint32_t textEnd() { return uint32_t(textAddress + image().textLength()); }
SELFDOC_EXPORT(markup_at) uint32_t markupAt(uint32_t address) {
    const MarkupItem item = readMarkupAt(image(), uint16_t(address));
    return uint32_t(item.kind) | uint32_t(item.length) << 8 | uint32_t(item.value) << 16;
}

SELFDOC_EXPORT(cells) const uint8_t* cells() {
    uint8_t* out = shownCells;
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
            *out++ = video.at(row, column).character;
            *out++ = video.at(row, column).attribute;
        }
    return shownCells;
}

SELFDOC_EXPORT(cursor) uint32_t cursor() { return uint32_t(video.cursor().row) << 8 | video.cursor().column; }

SELFDOC_EXPORT(revision) uint32_t revision() { return video.revision(); }

// The glyph of a code page 437 byte, for the page to draw.
SELFDOC_EXPORT(glyph) uint32_t glyph(uint32_t code) { return uint32_t(cp437ToUnicode[code & 0xFF]); }

// The BIOS key of an ASCII character typed on the US keyboard: character | scan << 8.
SELFDOC_EXPORT(us_key) uint32_t usKey(uint32_t character) {
    if (character >= usKeyboardKeys.size()) return 0;
    const Key key = usKeyboardKeys[character];
    return uint32_t(key.scan) << 8 | key.character;
}

// A cursor, editing or function key, by its scan code alone, with the modifiers' bits (Shift 1,
// Alt 2, Ctrl 4): character | scan << 8, 0 for no such key.
SELFDOC_EXPORT(modified_key) uint32_t modifiedKey(uint32_t plainScan, uint32_t modifiers) {
    const Key key = keyWithModifiers(uint8_t(plainScan), uint8_t(modifiers));
    return uint32_t(key.scan) << 8 | key.character;
}

SELFDOC_EXPORT(asyncify_stack) uint8_t* asyncifyStackStart() { return asyncifyStack; }
SELFDOC_EXPORT(asyncify_stack_size) uint32_t asyncifyStackSize() { return sizeof asyncifyStack; }
