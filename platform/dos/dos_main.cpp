// The DOS viewer's entry: checks the document image it carries, then runs the command loop on the BIOS.
#include <cstdint>

#include "document/document_image.h"
#include "platform/dos/dos_console.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_space.h"
#include "viewer/loop/command_loop.h"
#include "viewer/viewer_state.h"

namespace selfdoc::dos {

namespace {

constexpr uint8_t badImageStatus = 1;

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
    if (validateImage(image) != ImageProblem::none) return refuse(screen);
    Viewer viewer(image, screen, keys, files);
    runCommandLoop(viewer);
    return 0;
}

}  // namespace selfdoc::dos

int main() { return selfdoc::dos::run(); }
