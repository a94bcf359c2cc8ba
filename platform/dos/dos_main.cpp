// The DOS viewer's entry: checks the document image it carries, then runs the command loop on the BIOS.
#include <cstdint>

#include "document/document_image.h"
#include "platform/dos/dos_console.h"
#include "platform/dos/dos_space.h"
#include "viewer/command_loop.h"
#include "viewer/viewer_state.h"

// Placed by the linker: the end of the memory a document may fill, where the variables and the
// stack begin.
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

// One message for every image it cannot show: the pack tool's --info says what is wrong with it.
int refuse(Screen& screen) {
    screen.printString("selfdoc: no document this viewer can show (see selfdoc-pack --info)\r\n$");
    return badImageStatus;
}

}  // namespace

int run() {
    BiosScreen screen;
    BiosKeys keys;
    DosFiles files;
    const DocumentImage image(spreadDataSpace());
    if (!fitsSegment(image) || validateImage(image) != ImageProblem::none) return refuse(screen);
    Viewer viewer(image, screen, keys, files);
    runCommandLoop(viewer);
    return 0;
}

}  // namespace selfdoc::dos

int main() { return selfdoc::dos::run(); }
