// The terminal as the viewer's screen: set-up, presenting the video buffer, reading input, leaving.
#include "console/unix/terminal_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/unix/terminal_guard.h"

namespace selfdoc {

namespace {

constexpr int escapeDelayMs = 25;
constexpr int shellPromptRow = screenRows - 1;

// A terminfo string capability, or null where the terminal has none.
const char* capability(const char* name) {
    char* value = tigetstr(name);
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// A capability as the terminal is to receive it, its padding worked out.
std::string* expandTarget = nullptr;
int appendByte(int byte) {
    expandTarget->push_back(char(byte));
    return byte;
}
void appendCapability(std::string& out, const char* value) {
    if (value == nullptr) return;
    expandTarget = &out;
    tputs(value, 1, appendByte);
    expandTarget = nullptr;
}

std::string cursorTo(int row, int column) {
    std::string out;
    if (const char* address = capability("cup")) appendCapability(out, tiparm(address, row, column));
    return out;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(size_t(n));
    }
}

// A full screen needs a known terminal type that can place the cursor (not "dumb").
bool canAddressCursor(int fd) {
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return false;
    const bool addressable = capability("cup") != nullptr;
    del_curterm(cur_term);
    return addressable;
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

bool noColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::string TerminalScreen::open() {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios original{};
    if (fd_ < 0 || tcgetattr(fd_, &original) != 0) return "there is no terminal to show the document on";
    if (!canAddressCursor(fd_)) {
        const char* term = std::getenv("TERM");
        return std::string("cannot show the document on a terminal of type \"") + (term ? term : "") + "\"";
    }
    guardTerminal(fd_, original);
    file_ = fdopen(fd_, "r+");
    if (file_ != nullptr) screen_ = newterm(nullptr, file_, file_);
    if (screen_ == nullptr) return "cannot set up the terminal";
    set_term(screen_);
    keepMainScreen();

    raw();  // Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys, not signals or flow control
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(escapeDelayMs);
    idlok(stdscr, TRUE);  // lets a one-line scroll go out as a terminal scroll
    scrollok(stdscr, FALSE);
    curs_set(1);
    setUpColours();
    glyphs_ = localeIsUtf8() ? GlyphSet::unicode : GlyphSet::ascii;

    std::string leave;
    appendCapability(leave, capability("sgr0"));
    appendCapability(leave, capability("op"));
    appendCapability(leave, capability("cnorm"));
    appendCapability(leave, capability("rmkx"));
    leave += cursorTo(shellPromptRow, 0);
    setLeaveSequence(leave);
    return {};
}

// The document must stay on the terminal after the viewer ends, so the switch to the
// alternate screen never reaches it: the library queues that switch while it starts, so the
// start-up output is caught, sent on without it, and both switches are then emptied.
void TerminalScreen::keepMainScreen() {
    std::string enterBytes;
    appendCapability(enterBytes, capability("smcup"));
    int catcher[2];
    if (pipe(catcher) == 0) {
        const int terminal = dup(fd_);
        dup2(catcher[1], fd_);
        delay_output(0);  // flushes the queued output, adds nothing
        dup2(terminal, fd_);
        ::close(terminal);
        ::close(catcher[1]);
        std::string startUp;
        char chunk[512];
        for (ssize_t n; (n = read(catcher[0], chunk, sizeof chunk)) > 0;) startUp.append(chunk, size_t(n));
        ::close(catcher[0]);
        if (const size_t at = enterBytes.empty() ? std::string::npos : startUp.find(enterBytes);
            at != std::string::npos)
            startUp.erase(at, enterBytes.size());
        writeAll(fd_, startUp);
    }
    for (const char* name : {"smcup", "rmcup"})
        if (char* value = tigetstr(name); value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
    enter_ca_mode = nullptr;
    exit_ca_mode = nullptr;
}

void TerminalScreen::setUpColours() {
    const bool noColour = noColourWanted();
    if (!noColour && has_colors()) {
        start_color();
        use_default_colors();  // pair 0, and all that lies beyond the screen, in the terminal's own colours
    }
    colours_ = colourModeFor(has_colors(), COLORS, noColour);
    pairLimit_ = std::min(COLOR_PAIRS, 32767);
}

// Pairs are made as attributes first appear, so a terminal with fewer pairs than the screen
// could use (8 colours: 64 combinations, often 63 pairs) still shows every colour a real
// document has. Past the last pair, a pair with the same background stands in.
short TerminalScreen::pairFor(const CellStyle& style) {
    if (style.foreground < 0 || style.background < 0) return 0;
    const int background = style.background & 15;
    short& pair = pairs_[style.foreground & 15][background];
    if (pair == 0 && nextPair_ < pairLimit_ && init_pair(short(nextPair_), style.foreground, style.background) == OK)
        pair = short(nextPair_++);
    for (int foreground = 0; pair == 0 && foreground < 16; ++foreground)
        if (pairs_[foreground][background] != 0) return pairs_[foreground][background];
    return pair;
}

bool TerminalScreen::tooSmall() const { return LINES < screenRows || COLS < screenColumns; }

void TerminalScreen::drawCells(const VideoBuffer& video) {
    for (uint8_t row = 0; row < screenRows; ++row) {
        for (uint8_t column = 0; column < screenColumns; ++column) {
            const Cell& cell = video.at(row, column);
            const CellStyle style = styleFor(cell.attribute, colours_);
            const wchar_t glyph[2] = {wchar_t(glyphFor(cell.character, glyphs_)), L'\0'};
            cchar_t drawn;
            setcchar(&drawn, glyph, (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL),
                     pairFor(style), nullptr);
            // The bottom-right cell reports an error (the cursor cannot move past it); it is drawn.
            mvwadd_wch(stdscr, row, column, &drawn);
        }
    }
}

void TerminalScreen::showSizeNotice() {
    werase(stdscr);
    char notice[96];
    std::snprintf(notice, sizeof notice, "selfdoc needs a terminal of %d x %d; this one is %d x %d", screenColumns,
                  screenRows, COLS, LINES);
    mvwaddstr(stdscr, 0, 0, notice);
    showingNotice_ = true;
}

void TerminalScreen::present(const VideoBuffer& video) {
    if (tooSmall()) {
        showSizeNotice();
        wrefresh(stdscr);
        return;
    }
    if (showingNotice_) {
        werase(stdscr);
        showingNotice_ = false;
    }
    drawCells(video);
    const Position cursor = video.cursor();
    wmove(stdscr, std::min<int>(cursor.row, screenRows - 1), std::min<int>(cursor.column, screenColumns - 1));
    wrefresh(stdscr);
}

void TerminalScreen::resized() { clearok(curscr, TRUE); }

// Continued after a stop: the terminal has the shell's modes and whatever was drawn since.
// Leaving curses mode now makes the next refresh set raw mode and the keypad up again and
// repaint the whole screen.
void TerminalScreen::resume() {
    endwin();
    clearok(curscr, TRUE);
}

// Input is read a byte at a time: the library's wide-character read swallows the keys that
// follow a byte that begins no character of the locale, so characters are left to decodeKey.
std::optional<TerminalInput> TerminalScreen::readInput(bool wait) {
    wtimeout(stdscr, wait ? -1 : 0);
    for (int failures = 0;;) {
        if (wait && takeResumed()) {
            resume();
            return std::nullopt;
        }
        errno = 0;
        const int value = wgetch(stdscr);
        if (value != ERR)
            return TerminalInput{value < KEY_MIN ? TerminalInput::Kind::character : TerminalInput::Kind::keyCode,
                                 int32_t(value)};
        if (!wait) return std::nullopt;
        if (errno == EINTR) continue;
        // A blocking read that fails: a signal, or a terminal that has gone (hung up, closed).
        pollfd terminal{fd_, POLLIN, 0};
        const bool gone = errno == EIO || errno == ENXIO || errno == EBADF ||
                          (poll(&terminal, 1, 0) > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)));
        if (gone || ++failures > 100) terminalGone();
    }
}

void TerminalScreen::putBack(TerminalInput input) { ungetch(input.value); }

std::string_view TerminalScreen::nameOf(int32_t keyCode) const {
    const char* name = keyname(keyCode);
    return name ? std::string_view(name) : std::string_view();
}

void TerminalScreen::terminalGone() {
    restoreTerminal();
    std::_Exit(1);
}

void TerminalScreen::close(const VideoBuffer& video) {
    if (tooSmall())
        showSizeNotice();
    else
        drawCells(video);
    wmove(stdscr, std::min(shellPromptRow, LINES - 1), 0);
    wrefresh(stdscr);
    const bool taller = LINES > screenRows;
    endwin();
    releaseTerminal();
    // Ending leaves the cursor on the terminal's last line; on a taller terminal the prompt
    // belongs right below the document.
    if (taller) writeAll(fd_, cursorTo(shellPromptRow, 0));
}

}  // namespace selfdoc
