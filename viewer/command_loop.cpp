// The viewer's one loop: draw, wait for a command key, run its handler, re-enter.
#include "viewer/command_loop.h"

#include <array>

#include "viewer/commands/bookmarks.h"
#include "viewer/commands/goto_line.h"
#include "viewer/commands/text_search.h"
#include "viewer/commands/write_document.h"
#include "document/line_renderer.h"
#include "viewer/commands/movement.h"
#include "viewer/commands/quit.h"
#include "viewer/screen_frame.h"

namespace selfdoc {

namespace {

using Handler = ReEntry (*)(Viewer&);

// An entry's position is the index that CommandKey carries. The 13 entries take 0 to 12 and
// bookmarkHandler is 13, so adding an entry means moving that constant too.
struct Command {
    uint8_t scan;
    Handler handler;
};

// Searched in this order; the first match names the handler.
constexpr std::array<Command, 13> commandKeyTable{{
    {0x4B, moveLeft},
    {0x4D, moveRight},
    {0x47, moveHome},
    {0x4F, moveEnd},
    {0x01, quit},
    {0x49, pageUp},
    {0x51, pageDown},
    {0x50, lineDown},
    {0x48, lineUp},
    {0x14, writeDocument},
    {0x21, find},
    {0x2E, findAgain},
    {0x31, goToLine},
}};

constexpr uint8_t scanF1 = 0x3B;
constexpr uint8_t scanF10 = 0x44;

}  // namespace

int commandIndexFor(uint8_t scan) {
    for (size_t i = 0; i < commandKeyTable.size(); ++i)
        if (commandKeyTable[i].scan == scan) return int(i);
    return -1;
}

// The table is asked first; only a scan code it lacks is tried as F1 to F10.
CommandKey readCommandKey(Viewer& viewer) {
    for (;;) {
        const uint8_t scan = viewer.console.waitKey().scan;
        const int index = commandIndexFor(scan);
        if (index >= 0) return {uint8_t(index), 0};
        // F1 to F9 have consecutive codes, so one subtraction gives the marker: 0x3B - 0x0A is
        // 0x31, the character '1', and 0x43 gives '9'. F10 would give ':' and is set to '0'
        // instead.
        if (scan >= scanF1 && scan <= scanF10)
            return {bookmarkHandler, scan == scanF10 ? uint8_t('0') : uint8_t(scan - 0x0A)};
    }
}

void applyStartingColour(Viewer& viewer) {
    // The length is tested first so that an empty text is not read.
    if (viewer.image.textLength() > 0 && viewer.image.byteAt(textAddress) == tilde)
        parseColourPair(viewer, textAddress + 1);
}

ReEntry runHandler(Viewer& viewer, CommandKey key) {
    // Must come before the table lookup, because this index lies one past the last entry.
    if (key.index == bookmarkHandler) return jumpToBookmark(viewer, key.marker);
    return commandKeyTable[key.index].handler(viewer);
}

void runCommandLoop(Viewer& viewer) {
    viewer.state.topLine = 0;
    ReEntry next = ReEntry::home;
    for (;;) {
        // Each value enters at its own step and falls through to the later ones, so the order of
        // the cases matters: home sets the colour before anything is drawn, status redraws one
        // row, and key draws nothing.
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
        next = runHandler(viewer, readCommandKey(viewer));
    }
}

}  // namespace selfdoc
