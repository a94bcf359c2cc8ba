// The terminal as the viewer's screen: set-up, presenting the video buffer, reading input, leaving.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/unix/glyphs.h"
#include "console/unix/key_translation.h"
#include "console/unix/terminal_colours.h"
#include "console/video_buffer.h"

struct screen;  // the terminal library's SCREEN

namespace selfdoc {

class TerminalScreen {
public:
    TerminalScreen() = default;
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Takes over the controlling terminal: raw keys, no echo, no alternate screen. Returns
    // what went wrong, or an empty text.
    std::string open();

    // Shows the video buffer at the top-left with the cursor where the buffer has it; the
    // terminal is sent only what changed. A terminal smaller than the screen gets a notice.
    void present(const VideoBuffer& video);
    // The next byte or key code; with wait, blocks until there is one, or returns nothing
    // after the process was stopped and continued (the screen is then to be presented
    // again). A terminal that has gone ends the program.
    std::optional<TerminalInput> readInput(bool wait);
    void putBack(TerminalInput input);
    std::string_view nameOf(int32_t keyCode) const;
    // After a resize: the next present repaints the whole terminal.
    void resized();
    bool tooSmall() const;

    // Shows the final screen, leaves the cursor at the start of row 24 and gives the terminal
    // back in the modes it had, keeping what it shows.
    void close(const VideoBuffer& video);

private:
    void keepMainScreen();
    void resume();
    void setUpColours();
    short pairFor(const CellStyle& style);
    void drawCells(const VideoBuffer& video);
    void showSizeNotice();
    [[noreturn]] void terminalGone();

    int fd_ = -1;
    std::FILE* file_ = nullptr;
    struct ::screen* screen_ = nullptr;
    ColourMode colours_ = ColourMode::none;
    GlyphSet glyphs_ = GlyphSet::ascii;
    short pairs_[16][16] = {};  // by foreground and background; 0 until first used
    int nextPair_ = 1;
    int pairLimit_ = 0;
    bool showingNotice_ = false;
};

}  // namespace selfdoc
