// The DOS viewer's entry: checks the document image it carries, then runs the command loop on the BIOS.
#include <cstdint>

#include "document/document_image.h"
#include "platform/dos/dos_console.h"
#include "viewer/command_loop.h"
#include "viewer/viewer_state.h"

// Placed by the linker: the data space (last in the file, see dos_space.cpp), and the end of the
// memory a document may fill, where the variables and the stack begin.
extern "C" const uint8_t selfdocDataSpace[];
extern "C" const uint8_t selfdocDocumentLimit[];

namespace selfdoc::dos {

namespace {

constexpr uint8_t badImageStatus = 1;

// Whether header, text and table end below the variables; only the header is read to tell.
bool fitsSegment(const DocumentImage& image) {
    const uintptr_t end = reinterpret_cast<uintptr_t>(image.space()) + image.tableAddress() +
                          2u * uint16_t(image.lineCount());
    return end <= reinterpret_cast<uintptr_t>(selfdocDocumentLimit);
}

void say(Console& console, const char* text) {
    while (*text != 0) console.teletype(uint8_t(*text++));
}

int refuse(Console& console, const char* why) {
    say(console, "selfdoc: ");
    say(console, why);
    say(console, "\r\n");
    return badImageStatus;
}

}  // namespace

int run() {
    DosConsole console;
    const DocumentImage image(selfdocDataSpace);
    if (!fitsSegment(image)) return refuse(console, "the document runs past the memory this viewer has for it");
    if (const ImageProblem problem = validateImage(image); problem != ImageProblem::none)
        return refuse(console, describeImageProblem(problem));
    Viewer viewer(image, console);
    runCommandLoop(viewer);
    return 0;
}

}  // namespace selfdoc::dos

int main() { return selfdoc::dos::run(); }
