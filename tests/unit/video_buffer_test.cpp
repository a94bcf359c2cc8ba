// The video buffer's window scrolls, as the BIOS video service does them.
#include <gtest/gtest.h>

#include "console/video_buffer.h"

namespace selfdoc {
namespace {

// Every cell different: its character from the column, its attribute from the row.
VideoBuffer numberedCells() {
    VideoBuffer video;
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
            // writeCell takes no position, so the cursor has to be placed before each cell.
            video.setCursor(row, column);
            // The character repeats after 64 columns, so column 64 shows "0" again. The attribute
            // is the row plus one, 1 to 25, and never equals the blank attribute 1Eh used below.
            video.writeCell(uint8_t('0' + column % 64), uint8_t(row + 1), 1);
        }
    return video;
}

// Both corners belong to the window. The direction also serves as the sign when the expected
// source row is worked out.
struct WindowScroll {
    const char* name;
    int direction;  // 1: up, -1: down
    uint8_t lines;
    Position topLeft, bottomRight;
};

TEST(VideoBufferScroll, MovesTheWindowsCellsAndBlanksTheRowsItOpens) {
    constexpr uint8_t blank = 0x1E;
    const WindowScroll cases[] = {
        {"text rows up one", 1, 1, {1, 0}, {23, 79}},
        {"text rows down one", -1, 1, {1, 0}, {23, 79}},
        {"whole screen up three", 1, 3, {0, 0}, {24, 79}},
        {"narrow window up two", 1, 2, {5, 10}, {15, 30}},
        {"narrow window down two", -1, 2, {5, 10}, {15, 30}},
        {"zero lines clears the window", 1, 0, {3, 4}, {8, 70}},
        {"more lines than rows clears it", -1, 40, {3, 4}, {8, 70}},
        {"window past the edge is cut", 1, 1, {20, 60}, {30, 90}},
    };
    const VideoBuffer before = numberedCells();
    for (const WindowScroll& scroll : cases) {
        SCOPED_TRACE(scroll.name);
        VideoBuffer video = before;
        if (scroll.direction == 1)
            video.scrollUp(scroll.lines, blank, scroll.topLeft, scroll.bottomRight);
        else
            video.scrollDown(scroll.lines, blank, scroll.topLeft, scroll.bottomRight);
        const int top = scroll.topLeft.row, left = scroll.topLeft.column;
        // The window {20, 60} to {30, 90} is cut to row 24 and column 79, which leaves a height of
        // 5.
        const int bottom = std::min<int>(scroll.bottomRight.row, screenRows - 1);
        const int right = std::min<int>(scroll.bottomRight.column, screenColumns - 1);
        const int height = bottom - top + 1;
        // Zero lines, or at least the height, count as the full height. Every source row then
        // falls outside the window, so all of it is blank.
        const int lines = scroll.lines == 0 || scroll.lines >= height ? height : scroll.lines;
        for (int row = 0; row < screenRows; ++row)
            for (int column = 0; column < screenColumns; ++column) {
                Cell expected = before.at(uint8_t(row), uint8_t(column));
                if (row >= top && row <= bottom && column >= left && column <= right) {
                    // Scrolling rows 1 to 23 up one, row 1 takes row 2, while row 23 would take
                    // row 24, outside the window, and becomes blank.
                    const int source = row + scroll.direction * lines;
                    expected = source >= top && source <= bottom ? before.at(uint8_t(source), uint8_t(column))
                                                                 : Cell{' ', blank};
                }
                // The first wrong cell ends the whole test, which avoids up to 2000 messages for
                // one bad scroll.
                ASSERT_EQ(video.at(uint8_t(row), uint8_t(column)), expected) << "row " << row << " column " << column;
            }
    }
}

}  // namespace
}  // namespace selfdoc
