// The viewer's 80 x 25 screen on a Windows console: a screen buffer of its own, the user's
// given back at the end, and the cells of the rows that changed written at each key wait.
#pragma once

#include <windows.h>

#include "console/video_buffer.h"

namespace selfdoc::windows {

class ConsoleWindow {
public:
    explicit ConsoleWindow(const char* program) : program_(program) {}
    ~ConsoleWindow();
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    // Takes the console; nullptr, or why there is no console to show the screen on.
    const char* open();
    // Gives the user's screen buffer back with the last screen, video, written into it where
    // it fits, and the cursor where the viewer left it.
    void close(const VideoBuffer& video);

    // Shows video, or the notice that the window is too small for it.
    void present(const VideoBuffer& video);
    // The window's size changed: everything is written again at the next present.
    void resized();
    bool tooSmall() const { return rows_ < screenRows || columns_ < screenColumns; }

private:
    void readSize();
    void showSizeNotice();
    void writeRow(HANDLE buffer, const CHAR_INFO* cells, SHORT atRow);
    void giveBack(const VideoBuffer* video);

    const char* program_;
    HANDLE user_ = INVALID_HANDLE_VALUE;  // the buffer the console showed before
    HANDLE own_ = INVALID_HANDLE_VALUE;   // the viewer's, or the user's where none could be made
    bool ownMade_ = false;
    int rows_ = 0, columns_ = 0;
    bool shownValid_ = false;  // whether shown_ is what the window holds
    CHAR_INFO shown_[screenRows][screenColumns]{};
    COORD cursorShown_{-1, -1};
};

}  // namespace selfdoc::windows
