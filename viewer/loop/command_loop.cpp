// The viewer's one loop: draw, wait for a command key, run its handler, re-enter.
#include "viewer/loop/command_loop.h"

#include <array>

#include "console/scan_codes.h"
#include "document/markup.h"
#include "viewer/commands/bookmarks.h"
#include "viewer/commands/goto_line.h"
#include "viewer/commands/movement.h"
#include "viewer/commands/quit.h"
#include "viewer/commands/text_search.h"
#include "viewer/commands/write_document.h"
#include "viewer/screen_frame.h"

namespace selfdoc {

namespace {

// The keys with scan codes first ... last name the handler.
struct Command {
    uint8_t first;
    uint8_t last;
    Handler handler;
};

// Searched in this order; the first match names the handler.
constexpr std::array<Command, 14> commandKeyTable{{
    {scan::left, scan::left, moveLeft},
    {scan::right, scan::right, moveRight},
    {scan::home, scan::home, moveHome},
    {scan::end, scan::end, moveEnd},
    {scan::escape, scan::escape, quit},
    {scan::pageUp, scan::pageUp, pageUp},
    {scan::pageDown, scan::pageDown, pageDown},
    {scan::down, scan::down, lineDown},
    {scan::up, scan::up, lineUp},
    {scan::letterT, scan::letterT, writeDocument},
    {scan::letterF, scan::letterF, find},
    {scan::letterC, scan::letterC, findAgain},
    {scan::letterN, scan::letterN, goToLine},
    {scan::f1, scan::f10, jumpToBookmarkOfKey},
}};

// Sets the document's starting colour when the text begins with a colour code.
void applyStartingColour(Viewer& viewer) {
    if (viewer.image.textLength() == 0) return;
    const MarkupItem first = readMarkupAt(viewer.image, textAddress);
    if (first.kind == Markup::colour) viewer.state.currentAttribute = first.value;
}

}  // namespace

Handler handlerFor(uint8_t scan) {
    for (const Command& command : commandKeyTable)
        if (scan >= command.first && scan <= command.last) return command.handler;
    return nullptr;
}

Handler readCommandKey(Viewer& viewer) {
    for (;;) {
        const uint8_t scan = viewer.keys.waitKey().scan;
        if (const Handler handler = handlerFor(scan)) {
            viewer.commandScan = scan;
            return handler;
        }
    }
}

void runCommandLoop(Viewer& viewer) {
    viewer.state.topLine = 0;
    ReEntry next = ReEntry::home;
    for (;;) {
        switch (next) {
        case ReEntry::home:
            applyStartingColour(viewer);
            [[fallthrough]];
        case ReEntry::redraw:
            drawFrame(viewer);
            drawPage(viewer);
            [[fallthrough]];
        case ReEntry::status:
            drawStatus(viewer);
            [[fallthrough]];
        case ReEntry::key:
            break;
        case ReEntry::quit:
            return;
        }
        next = readCommandKey(viewer)(viewer);
    }
}

}  // namespace selfdoc
