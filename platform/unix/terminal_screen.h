// The terminal as the viewer's screen: set-up, presenting the video buffer, reading input, leaving.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/video_buffer.h"
#include "platform/unix/keys/key_sequences.h"
#include "platform/unix/keys/key_translation.h"
#include "platform/unix/painter/output_buffer.h"
#include "platform/unix/painter/screen_painter.h"
#include "platform/unix/terminal_modes.h"

namespace selfdoc {

class TerminalScreen {
public:
    // program: the name the viewer was run by, for the notice on a terminal that is too small.
    explicit TerminalScreen(const char* program = "selfdoc") : program_(program) {}
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Takes over the controlling terminal: raw keys, no echo, the alternate screen where it
    // has one. Returns what went wrong, or null.
    const char* open();
    // The terminal's type had no description installed; the built-in one is used.
    bool assumedBuiltInDescription() const { return builtIn_; }

    // Shows the video buffer at the top-left with the cursor where the buffer has it; the
    // terminal is sent only what changed. A terminal smaller than the screen gets a notice.
    void present(const VideoBuffer& video);
    // The next byte or key code; with wait, blocks until there is one, or returns nothing
    // after the process was stopped and continued (the screen is then to be presented
    // again). A terminal that has gone ends the program.
    std::optional<TerminalInput> readInput(bool wait);
    void putBack(TerminalInput input) { keys_.putBack(input); }
    // After a resize: the next present repaints the whole terminal.
    void resized();
    bool tooSmall() const;

    // Shows the final screen on the terminal's main screen, leaves the cursor at the start of
    // row 24 and gives the terminal back in the modes it had, keeping what it shows.
    void close(const VideoBuffer& video);

private:
    void enterRawMode();
    void readSize();
    void setLeaveBytes();
    void resume();
    void enterModes();
    void answered(int32_t answer);
    void takeArrivedAnswers();
    void awaitLateAnswers();
    void showSizeNotice();
    [[noreturn]] void terminalGone();

    const char* program_;
    int fd_ = -1;
    int rows_ = screenRows;
    int columns_ = screenColumns;
    TerminalOutput out_;
    ScreenPainter painter_;
    TerminalKeys keys_;
    TerminalModes modes_;
    char problem_[160] = {};
    bool builtIn_ = false;
    bool presented_ = false;
    bool awaitingAnswers_ = false;  // asked, and the last answer not in yet
};

}  // namespace selfdoc
