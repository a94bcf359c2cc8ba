// A program in a real pseudo-terminal, its output fed into a terminal emulator whose screen a test reads.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace selfdoc::e2e {

using Milliseconds = std::chrono::milliseconds;

// A cell's colour as the emulator holds it: the terminal's default, a palette index, or RGB.
struct Colour {
    enum class Kind : uint8_t { terminalDefault, palette, rgb };
    Kind kind = Kind::terminalDefault;
    uint8_t index = 0;                       // palette only
    uint8_t red = 0, green = 0, blue = 0;    // the colour as shown, for every kind

    bool isPalette(int i) const { return kind == Kind::palette && index == i; }
    std::string describe() const;  // "palette 15", "default", "rgb 10,20,30"
};

struct Cell {
    char32_t codePoint = 0;  // 0: nothing was written there (shown blank)
    Colour foreground;
    Colour background;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool blink = false;

    std::string utf8() const;  // the glyph; a blank for code point 0
};

struct Position {
    int row = 0;
    int column = 0;
    bool operator==(const Position&) const = default;
};

// Keys with the bytes a terminal sends for them; cursor and keypad keys follow the
// normal or application mode that the program set.
enum class Key {
    up, down, left, right, home, end, pageUp, pageDown, insert, del,
    enter, escape, backspace, tab,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};
enum class Modifier : uint8_t { none = 0, shift = 1, alt = 2, ctrl = 4 };

struct TerminalOptions {
    std::vector<std::string> command;  // program (a path, or a name found in PATH) and arguments
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    // Set in the program's environment after the defaults: the test's own environment without
    // LINES, COLUMNS, NO_COLOR and the locale variables, then TERM and LC_ALL=C.UTF-8.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string workingDirectory;         // empty: the test's own
    bool separateStandardError = false;   // standard error into a pipe (standardError()), not the screen
    std::string standardInput;            // a file for standard input in place of the terminal; empty: the terminal
    bool controllingTerminal = true;      // false: standard streams on the terminal, but no controlling terminal
    // The emulator answers the progressive keyboard protocol's question (CSI ? u) and, once the
    // program turns its first level on, sends Esc, Alt and Ctrl with a key as CSI ... u.
    bool keyboardProtocol = false;
    // The emulator's default background as 0xRRGGBB, told to a program that asks (OSC 11);
    // none: black, and the question goes unanswered.
    std::optional<uint32_t> defaultBackground;
    // Keys this terminal type sends otherwise than the emulator (tmux: Home and End as
    // ESC [ 1 ~ and ESC [ 4 ~), sent in place of the emulator's own when pressed alone.
    std::vector<std::pair<Key, std::string>> keyStrings;
    // The answers to the program's questions held back until it leaves the alternate screen:
    // as late as a slow link brings them, after the program has begun to end.
    bool answersAfterAlternateScreen = false;
    Milliseconds quietTime{100};          // output is settled after this long without a byte
    Milliseconds deadline{30000};         // the longest any one wait may take
};

// One program in a pseudo-terminal. The constructor starts it; the destructor kills it
// (and its process group) if it still runs. Every wait ends at the deadline.
class Terminal {
public:
    explicit Terminal(TerminalOptions options);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& startError() const { return startError_; }
    pid_t pid() const { return pid_; }

    // --- waiting for output ---
    // Reads output until none came for quietTime (or the program ended and its output is drained).
    // False if the deadline came first.
    bool settle();
    // Reads output until done() holds, then settles. False if the deadline came first.
    bool waitUntil(const std::function<bool(const Terminal&)>& done);
    // waitUntil: the row shows `utf8` somewhere.
    bool waitForText(int row, std::string_view utf8);

    // --- input: each sends, settles, and returns the bytes the program wrote in this step ---
    size_t press(Key key, Modifier modifier = Modifier::none);
    // Ctrl+A ... Ctrl+Z: 01h ... 1Ah; Alt: Esc, then the character. Under the keyboard
    // protocol (and Esc in press()) as CSI code ; modifiers u.
    size_t pressCtrl(char letter);
    size_t pressAlt(char c);
    size_t type(std::string_view utf8);
    // Turns the mouse wheel by notches (down if positive): on the alternate screen with alternate
    // scroll (CSI ? 1007 h) it sends Up or Down a notch, as terminals do; elsewhere it scrolls
    // the terminal's own history and the program gets nothing.
    size_t wheel(int notches);
    void send(std::string_view bytes);  // raw bytes; starts a new step; does not wait

    // Gives the terminal a new size, as a window resized by its user: the emulator takes the
    // size and the kernel signals SIGWINCH to the program. Starts a new step; does not wait.
    void resize(int rows, int columns);
    // Closes the terminal's side of the pseudo-terminal, as a terminal window that is shut:
    // the program's terminal is hung up. The screen keeps what it showed.
    void hangUp();

    size_t stepBytes() const { return stepBytes_; }  // written since the last input was sent
    size_t totalBytes() const { return output_.size(); }
    const std::string& output() const { return output_; }  // every byte the program wrote

    // --- the screen ---
    int rows() const { return options_.rows; }
    int columns() const { return options_.columns; }
    Cell cell(int row, int column) const;
    std::string rowText(int row) const;  // the whole row in UTF-8, blanks as spaces
    std::string screenText() const;      // every row, numbered, for failure messages
    Position cursor() const;
    bool cursorVisible() const { return cursorVisible_; }
    bool alternateScreen() const { return alternateScreen_; }
    bool everAlternateScreen() const { return everAlternateScreen_; }
    bool alternateScroll() const { return alternateScroll_; }
    // The keyboard protocol's flags the program set on the main or the alternate screen (each has its own).
    int keyboardFlags(bool alternate) const { return keyboardFlags_[alternate ? 1 : 0]; }
    const std::string& title() const { return title_; }
    int titleChanges() const { return titleChanges_; }

    // --- the program ---
    // Waits for the program to end: its exit status, 128 + the signal if a signal ended it,
    // nothing if it still ran at the deadline. Output is read (and drained) meanwhile.
    std::optional<int> waitExit();
    bool exited() const { return exitStatus_.has_value(); }
    const termios& modesBefore() const { return modesBefore_; }
    // The pty's modes now, as the program has set them.
    termios currentModes() const;
    // The pty's modes read once the program had ended; nothing while it runs.
    const std::optional<termios>& modesAfter() const { return modesAfter_; }
    const std::string& standardError() const { return standardError_; }

private:
    struct Emulator;

    void start();
    // Reads what is there within `wait`; returns whether any output byte came.
    bool pump(Milliseconds wait);
    void feed(const char* bytes, size_t length);
    void answer(std::string_view bytes);
    void reap(bool block);
    void drainStandardError();
    void writeToProgram(std::string_view bytes);
    void watchOutput();
    std::string protocolKey(int code, Modifier modifier) const;
    size_t finishStep();

    TerminalOptions options_;
    std::unique_ptr<Emulator> emulator_;
    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    int errorPipe_ = -1;
    std::string startError_;
    std::string output_;
    std::string standardError_;
    size_t stepBytes_ = 0;
    bool cursorVisible_ = true;
    bool alternateScreen_ = false;
    bool everAlternateScreen_ = false;
    bool alternateScroll_ = false;
    int keyboardFlags_[2] = {0, 0};
    int watchedScreen_ = 0;
    size_t watched_ = 0;  // output up to here has been looked at for modes and questions
    bool feeding_ = false;  // libvterm is taking the program's output
    std::string heldAnswers_;
    std::string title_;
    int titleChanges_ = 0;
    termios modesBefore_{};
    std::optional<termios> modesAfter_;
    std::optional<int> exitStatus_;
};

// The terminal modes a program can change and must restore (flags and control characters).
bool sameModes(const termios& a, const termios& b);
std::string describeModes(const termios& modes);

// A program run with no terminal at all, killed at the deadline: test::runProgram.
using RunResult = test::ProgramRun;
inline RunResult runWithoutTerminal(const std::vector<std::string>& command, Milliseconds deadline = Milliseconds{30000}) {
    test::RunOptions options;
    options.deadline = deadline;
    return test::runProgram(command, options);
}

}  // namespace selfdoc::e2e
