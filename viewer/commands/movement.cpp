// Moving the view: one line, one page, the ends of the document, and sideways.
#include "viewer/commands/movement.h"

#include <algorithm>
#include <limits>

#include "viewer/screen_frame.h"

namespace selfdoc {

namespace {

// topLine and columnOffset stay 16-bit; a step past their range stops at its end
// instead of wrapping to the other sign.
int16_t steppedBy(int16_t value, int step) {
    return int16_t(std::clamp(value + step, int(std::numeric_limits<int16_t>::min()),
                              int(std::numeric_limits<int16_t>::max())));
}

constexpr Position textTopLeft{firstTextRow, 0};
constexpr Position textBottomRight{lastTextRow, screenColumns - 1};

// Keeps topLine inside the document after a page move: 0 ... lastPageTop, or 0 for one page.
void clampTopLine(Viewer& viewer) {
    int16_t& topLine = viewer.state.topLine;
    if (topLine < 0) {
        topLine = 0;
    } else if (viewer.image.lineCount() > textRows) {
        if (topLine > lastPageTop(viewer)) topLine = int16_t(lastPageTop(viewer));
    } else {
        topLine = 0;
    }
}

// Move rows 1-23 up or down by one row; the opened row is cleared in currentAttribute.
void scrollTextUp(Viewer& viewer) {
    viewer.screen.scrollUp(1, viewer.state.currentAttribute, textTopLeft, textBottomRight);
}

void scrollTextDown(Viewer& viewer) {
    viewer.screen.scrollDown(1, viewer.state.currentAttribute, textTopLeft, textBottomRight);
}

}  // namespace

int lastPageTop(const Viewer& viewer) { return viewer.image.lineCount() - (textRows + 1); }

ReEntry moveLeft(Viewer& viewer) {
    int16_t& offset = viewer.state.columnOffset;
    offset = steppedBy(offset, -horizontalStep);
    if (offset < 0) offset = 0;
    return ReEntry::redraw;
}

ReEntry moveRight(Viewer& viewer) {
    int16_t& offset = viewer.state.columnOffset;
    offset = steppedBy(offset, horizontalStep);
    if (offset >= largestOffset) offset = largestOffset;
    return ReEntry::redraw;
}

ReEntry moveHome(Viewer& viewer) {
    viewer.state.columnOffset = 0;
    viewer.state.topLine = 0;
    return ReEntry::home;
}

ReEntry moveEnd(Viewer& viewer) {
    viewer.state.columnOffset = 0;
    viewer.state.topLine = int16_t(lastPageTop(viewer));
    clampTopLine(viewer);
    return ReEntry::redraw;
}

ReEntry pageUp(Viewer& viewer) {
    // At the top nothing is drawn at all, not even the status row.
    if (viewer.state.topLine == 0) return ReEntry::key;
    viewer.state.topLine = steppedBy(viewer.state.topLine, -pageStep);
    clampTopLine(viewer);
    return ReEntry::redraw;
}

ReEntry pageDown(Viewer& viewer) {
    viewer.state.topLine = steppedBy(viewer.state.topLine, pageStep);
    clampTopLine(viewer);
    return ReEntry::redraw;
}

ReEntry lineDown(Viewer& viewer) {
    ViewerState& state = viewer.state;
    if (viewer.image.lineCount() <= textRows || state.topLine >= lastPageTop(viewer)) return ReEntry::status;
    ++state.topLine;
    scrollTextUp(viewer);
    // Only the line that comes into view is drawn, on the bottom row at the view's offset.
    drawTextRow(viewer, int16_t(state.topLine + textRows - 1), lastTextRow);
    return ReEntry::status;
}

ReEntry lineUp(Viewer& viewer) {
    ViewerState& state = viewer.state;
    if (state.topLine == 0) return ReEntry::key;
    --state.topLine;
    scrollTextDown(viewer);
    drawTextRow(viewer, state.topLine, firstTextRow);
    return ReEntry::status;
}

}  // namespace selfdoc
