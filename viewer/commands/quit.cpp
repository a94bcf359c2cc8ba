// Esc: ends the viewer, leaving the document on the screen.
#include "viewer/commands/quit.h"

namespace selfdoc {

ReEntry quit(Viewer& viewer) {
    viewer.screen.scrollUp(0, 0x07, {statusRow, 0}, {statusRow, screenColumns - 1});
    viewer.screen.setCursor(lastTextRow, 0);
    return ReEntry::quit;
}

}  // namespace selfdoc
