// The terminal as the viewer's screen: set-up, presenting the video buffer, reading input, leaving.
#include "platform/unix/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/shared/short_text.h"
#include "platform/shared/size_notice.h"
#include "platform/unix/keys/key_codes.h"
#include "platform/unix/terminal_guard.h"
#include "platform/unix/terminfo/capability_lookup.h"
#include "platform/unix/terminfo/terminal_description.h"

namespace selfdoc {

namespace {

constexpr int escapeDelayMs = 25;
// How long the exit waits for answers still to come (the slowest: over a network), which
// would otherwise reach the shell as typed text.
constexpr int lateAnswersMs = 200;
constexpr int shellPromptRow = screenRows - 1;

volatile sig_atomic_t resizePending = 0;

// Without SA_RESTART, so that a key wait blocked in poll() returns and can redraw.
void noteResize(int) { resizePending = 1; }

bool noColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

ColourMode colourMode() {
    const int colours = terminalNumber("colors");
    const bool hasColours = colours >= 8 && capability("setaf") != nullptr && capability("setab") != nullptr;
    return colourModeFor(hasColours, colours, noColourWanted());
}

// Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys, not signals or flow control; output goes out as sent.
termios rawModes(const termios& original) {
    termios raw = original;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= tcflag_t(~(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP));
    raw.c_oflag &= tcflag_t(~OPOST);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

termios raw{};

bool isAnswer(const TerminalInput& input) {
    return input.kind == TerminalInput::Kind::keyCode &&
           (input.value == keyProtocolAnswer || input.value == keyBlackBackgroundAnswer ||
            input.value == keyOtherBackgroundAnswer || input.value == keyAttributesAnswer);
}

int64_t nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

const char* TerminalScreen::open() {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios original{};
    if (fd_ < 0 || tcgetattr(fd_, &original) != 0) return "there is no terminal to show the document on";
    // A full screen needs a terminal that can place the cursor.
    const char* term = std::getenv("TERM");
    builtIn_ = loadTerminalDescription(term) == DescriptionSource::builtIn;
    if (capability("cup") == nullptr) {
        ShortText(problem_, sizeof problem_)
            .add("cannot show the document on a terminal of type \"")
            .add(term ? term : "")
            .add('"');
        return problem_;
    }
    guardTerminal(fd_, original);
    struct sigaction action {};
    action.sa_handler = noteResize;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
    raw = rawModes(original);
    enterRawMode();

    out_.attach(fd_);
    modes_.setUp();
    readSize();
    setLeaveBytes();
    enterModes();
    // Asked at once, on the alternate screen, so that an answer may be in by the first screen,
    // which waits for none; later ones come among the keys, whenever they come.
    char questions[32];
    const size_t asked = modes_.questions(questions, sizeof questions);
    out_.put(questions, asked);
    out_.flush();
    awaitingAnswers_ = asked > 0;
    painter_.setUp(out_, colourMode(), localeGlyphSet());
    keys_.setUp(fd_, escapeDelayMs);
    painter_.setSize(rows_, columns_);
    return nullptr;
}

void TerminalScreen::enterModes() {
    char bytes[64];
    out_.put(bytes, modes_.enter(bytes, sizeof bytes));
}

void TerminalScreen::answered(int32_t answer) {
    if (answer == keyProtocolAnswer) {
        char bytes[16];
        out_.put(bytes, modes_.keyboardProtocolAnswered(bytes, sizeof bytes));
        out_.flush();
        setLeaveBytes();
    }
    if (answer == keyBlackBackgroundAnswer) painter_.clearBlackBlanks();
    if (answer == keyAttributesAnswer) awaitingAnswers_ = false;
}

// At the exit, the answers still to come, read and dropped: the modes are off by now, and the
// device's attributes come after every other answer, so once they are in nothing more is coming.
// Keys typed meanwhile go too: they were typed for the viewer.
void TerminalScreen::awaitLateAnswers() {
    const int64_t deadline = nowMs() + lateAnswersMs;
    while (awaitingAnswers_) {
        const TerminalKeys::Result next = keys_.read(false);
        if (next.status == TerminalKeys::Status::input) {
            awaitingAnswers_ = !(next.input == TerminalInput{TerminalInput::Kind::keyCode, keyAttributesAnswer});
            continue;
        }
        const int64_t left = deadline - nowMs();
        pollfd terminal{fd_, POLLIN, 0};
        if (next.status == TerminalKeys::Status::gone || left <= 0 || poll(&terminal, 1, int(left)) <= 0) return;
    }
}

// Raw keys. The keypad stays in its normal mode, whose codes the keys are read in on every terminal.
void TerminalScreen::enterRawMode() { tcsetattr(fd_, TCSADRAIN, &raw); }

void TerminalScreen::readSize() {
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
        return;
    }
    rows_ = std::max(terminalNumber("lines"), 1);
    columns_ = std::max(terminalNumber("cols"), 1);
}

// What a signal or exit sends before the modes go back: the whole screen as the scroll
// region, colours off, the cursor shown and below the document, the main screen back.
void TerminalScreen::setLeaveBytes() {
    char bytes[256];
    size_t length = 0;
    const auto add = [&](const char* value, int first = 0, int second = 0) {
        length += formatCapability(value, first, second, bytes + length, sizeof bytes - length);
    };
    add(capability("csr"), 0, rows_ - 1);
    add(capability("sgr0"));
    add(capability("op"));
    add(capability("cnorm"));
    add(capability("cup"), std::min(shellPromptRow, rows_ - 1), 0);
    length += modes_.leave(bytes + length, sizeof bytes - length);
    setLeaveSequence(std::string_view(bytes, length));
}

bool TerminalScreen::tooSmall() const { return rows_ < screenRows || columns_ < screenColumns; }

// One line where it fits, else two, so that a narrow terminal shows all of it.
void TerminalScreen::showSizeNotice() {
    char notice[160];
    formatSizeNotice(notice, sizeof notice, program_, columns_, rows_);
    painter_.showNotice(notice);
}

// The answers that have come by now, before the first screen is painted: it is painted as
// they say, at no cost in time.
void TerminalScreen::takeArrivedAnswers() {
    while (const std::optional<int32_t> answer = keys_.readAnswer()) answered(*answer);
}

void TerminalScreen::present(const VideoBuffer& video) {
    if (!presented_) takeArrivedAnswers();
    presented_ = true;
    if (tooSmall())
        showSizeNotice();
    else
        painter_.paint(video);
}

void TerminalScreen::resized() {
    readSize();
    painter_.setSize(rows_, columns_);
    setLeaveBytes();
}

// Continued after a stop: the terminal has the shell's modes and whatever was drawn since.
void TerminalScreen::resume() {
    enterRawMode();
    enterModes();
    readSize();
    painter_.setSize(rows_, columns_);
    setLeaveBytes();
}

std::optional<TerminalInput> TerminalScreen::readInput(bool wait) {
    for (int failures = 0;;) {
        if (wait && takeResumed()) {
            resume();
            return std::nullopt;
        }
        if (resizePending) {
            resizePending = 0;
            return TerminalInput{TerminalInput::Kind::keyCode, keyResize};
        }
        const TerminalKeys::Result result = keys_.read(wait);
        switch (result.status) {
        case TerminalKeys::Status::input:
            if (isAnswer(result.input)) {
                answered(result.input.value);
                continue;
            }
            return result.input;
        case TerminalKeys::Status::gone:
            terminalGone();
        case TerminalKeys::Status::nothing:
        case TerminalKeys::Status::interrupted:
            if (!wait) return std::nullopt;
            break;
        }
        if (result.status == TerminalKeys::Status::nothing && ++failures > 100) terminalGone();
    }
}

void TerminalScreen::terminalGone() {
    restoreTerminal();
    std::_Exit(1);
}

// Off the alternate screen first: the last view is drawn again on the main screen, to stay there.
void TerminalScreen::close(const VideoBuffer& video) {
    const int promptRow = std::min(shellPromptRow, rows_ - 1);
    char bytes[64];
    out_.put(bytes, modes_.leave(bytes, sizeof bytes));
    if (modes_.alternateScreen()) painter_.forget();
    if (tooSmall()) {
        showSizeNotice();
        painter_.finish();
        painter_.moveCursor(promptRow, 0);
    } else {
        painter_.leave(video, promptRow);
    }
    out_.flush();
    awaitLateAnswers();
    setLeaveSequence({});
    restoreTerminal();
}

}  // namespace selfdoc
