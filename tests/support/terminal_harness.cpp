// A program in a real pseudo-terminal, its output fed into a terminal emulator whose screen a test reads.
#include "tests/support/terminal_harness.h"

#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// Runs a program in a pseudo-terminal and keeps an emulated screen of what it shows. The
// constructor sets up libvterm, then start() forks the program. From there pump() moves the
// output: it reads the master side into output_, feeds the new bytes to the emulator, lets
// watchOutput() answer questions and looks for the program's exit. The waiting calls are loops
// around pump(), so output reaches the screen only while one of them runs. A key press zeroes
// stepBytes_, writes its bytes, settles, and returns how many bytes the program wrote in reply.
extern char** environ;

namespace selfdoc::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks whether the program has ended when it writes nothing.
constexpr Milliseconds exitPollInterval{20};

Milliseconds remainingUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<Milliseconds>(when - Clock::now());
    // A moment already past gives 0, since a negative timeout would make poll wait without end.
    return std::max(left, Milliseconds{0});
}

// The lead byte's high bits tell the length and each later byte carries six bits: U+00E9 becomes
// C3 A9, U+2502 becomes E2 94 82.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Reads whatever is there without blocking; false once the descriptor has nothing more (EOF, error).
bool readAvailable(int fd, std::string& into, size_t& count) {
    char buffer[8192];
    count = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, size_t(n));
            count += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN means the descriptor is merely empty for now. Bytes read before an end or error
        // are still in `into` and counted, so callers look at count as well as at the result.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool isOverridden(const std::string& entry, const TerminalOptions& options) {
    static constexpr const char* dropped[] = {"LINES=", "COLUMNS=", "NO_COLOR=", "TERM=", "LANG=", "LANGUAGE="};
    for (const char* prefix : dropped)
        if (entry.starts_with(prefix)) return true;
    if (entry.starts_with("LC_")) return true;
    for (const auto& [name, value] : options.environment)
        if (entry.starts_with(name + "=")) return true;
    return false;
}

std::vector<std::string> programEnvironment(const TerminalOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!isOverridden(*entry, options)) env.emplace_back(*entry);
    env.push_back("TERM=" + options.term);
    env.push_back("LC_ALL=C.UTF-8");
    for (const auto& [name, value] : options.environment) {
        const std::string prefix = name + "=";
        // The test's own variables come last and replace an earlier entry, so they can override
        // even TERM and LC_ALL set above; of two with the same name the later one stays.
        std::erase_if(env, [&prefix](const std::string& e) { return e.starts_with(prefix); });
        env.push_back(name + "=" + value);
    }
    return env;
}

}  // namespace

std::string Colour::describe() const {
    char text[32];
    switch (kind) {
    case Kind::terminalDefault: return "default";
    case Kind::palette: std::snprintf(text, sizeof text, "palette %d", index); return text;
    case Kind::rgb: std::snprintf(text, sizeof text, "rgb %d,%d,%d", red, green, blue); return text;
    }
    return "?";
}

std::string Cell::utf8() const {
    std::string out;
    // An empty cell becomes a blank, so a row's text has one code point per column.
    appendUtf8(out, codePoint == 0 ? U' ' : codePoint);
    return out;
}

// ---------------------------------------------------------------- the emulator

struct Terminal::Emulator {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    // libvterm keeps a pointer to this struct, not a copy, so it has to live as long as the screen
    // does.
    VTermScreenCallbacks callbacks{};

    ~Emulator() {
        // Frees the screen and state obtained from vt too, so screen needs no release of its own.
        if (vt != nullptr) vterm_free(vt);
    }
};

void Terminal::feed(const char* bytes, size_t length) {
    // While this is set, bytes from libvterm's output callback are replies to the program rather
    // than keys. The callback uses it to hold back the device attributes reply.
    feeding_ = true;
    vterm_input_write(emulator_->vt, bytes, length);
    feeding_ = false;
    vterm_screen_flush_damage(emulator_->screen);
}

Cell Terminal::cell(int row, int column) const {
    VTermScreenCell raw{};
    Cell out;
    // A position outside the screen gives a default Cell, not an error.
    if (vterm_screen_get_cell(emulator_->screen, VTermPos{row, column}, &raw) == 0) return out;
    // libvterm marks the right half of a double-width character with -1; it becomes 0 and so shows
    // as a blank. Combining characters after chars[0] are dropped.
    out.codePoint = raw.chars[0] == uint32_t(-1) ? 0 : char32_t(raw.chars[0]);
    out.bold = raw.attrs.bold;
    out.reverse = raw.attrs.reverse;
    out.underline = raw.attrs.underline != 0;
    out.blink = raw.attrs.blink;
    const auto convert = [&](VTermColor colour, bool isDefault) {
        Colour c;
        if (isDefault)
            c.kind = Colour::Kind::terminalDefault;
        else if (VTERM_COLOR_IS_INDEXED(&colour)) {
            c.kind = Colour::Kind::palette;
            // The index is taken before the conversion below, which overwrites the colour with its
            // RGB value. For the same reason the default flags are read from raw and passed in.
            c.index = colour.indexed.idx;
        } else
            c.kind = Colour::Kind::rgb;
        vterm_screen_convert_color_to_rgb(emulator_->screen, &colour);
        c.red = colour.rgb.red;
        c.green = colour.rgb.green;
        c.blue = colour.rgb.blue;
        return c;
    };
    out.foreground = convert(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
    out.background = convert(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
    return out;
}

std::string Terminal::rowText(int row) const {
    std::string out;
    // Uses the current width from options_, which resize() keeps in step with the emulator.
    for (int column = 0; column < options_.columns; ++column) out += cell(row, column).utf8();
    return out;
}

std::string Terminal::screenText() const {
    std::string out;
    char number[16];
    for (int row = 0; row < options_.rows; ++row) {
        std::snprintf(number, sizeof number, "%2d|", row);
        out += number + rowText(row) + "|\n";
    }
    const Position at = cursor();
    out += "cursor " + std::to_string(at.row) + "," + std::to_string(at.column) + "\n";
    return out;
}

Position Terminal::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(emulator_->vt), &pos);
    return {pos.row, pos.col};
}

// ---------------------------------------------------------------- start and end

Terminal::Terminal(TerminalOptions options) : options_(std::move(options)), emulator_(std::make_unique<Emulator>()) {
    Emulator& e = *emulator_;
    e.vt = vterm_new(options_.rows, options_.columns);
    vterm_set_utf8(e.vt, 1);
    // Keys and libvterm's answers to what the program wrote go to the program, but for the
    // device's attributes: watchOutput answers that in turn with the questions it answers
    // itself, after those asked before it, as a terminal does.
    vterm_output_set_callback(
        e.vt,
        [](const char* s, size_t len, void* user) {
            auto& t = *static_cast<Terminal*>(user);
            const std::string_view bytes(s, len);
            // Key sequences come through here as well, but with feeding_ false, so they are not
            // filtered.
            if (!(t.feeding_ && bytes.starts_with("\x1B[?") && bytes.ends_with('c'))) t.writeToProgram(bytes);
        },
        this);
    e.screen = vterm_obtain_screen(e.vt);
    e.callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) -> int {
        auto& t = *static_cast<Terminal*>(user);
        switch (prop) {
        case VTERM_PROP_CURSORVISIBLE: t.cursorVisible_ = value->boolean != 0; break;
        case VTERM_PROP_ALTSCREEN:
            t.alternateScreen_ = value->boolean != 0;
            // Stays true once set, so a test can tell that a program used the alternate screen
            // even after it has left it.
            t.everAlternateScreen_ = t.everAlternateScreen_ || t.alternateScreen_;
            break;
        case VTERM_PROP_TITLE:
            t.title_ = value->string != nullptr ? value->string : "";
            ++t.titleChanges_;
            break;
        default: break;
        }
        return 1;
    };
    vterm_screen_set_callbacks(e.screen, &e.callbacks, this);
    // libvterm refuses a switch to the alternate screen until a buffer for it has been enabled.
    vterm_screen_enable_altscreen(e.screen, 1);
    if (options_.defaultBackground) {
        const uint32_t rgb = *options_.defaultBackground;
        VTermColor foreground, background;
        vterm_color_rgb(&foreground, 0xE5, 0xE5, 0xE5);
        // The value is 0xRRGGBB: 0x102030 gives red 0x10, green 0x20, blue 0x30, the casts cutting
        // off the higher bits.
        vterm_color_rgb(&background, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
        vterm_state_set_default_colors(vterm_obtain_state(e.vt), &foreground, &background);
    }
    // The reset comes after the callbacks and default colours are in place, so the properties it
    // announces reach this object and the pen starts from those colours.
    vterm_screen_reset(e.screen, 1);
    start();
}

// Failures are recorded in startError_ instead of thrown, and pid_ is then not left at a running
// child, so later waits return at once.
void Terminal::start() {
    if (options_.command.empty()) {
        startError_ = "no command";
        return;
    }
    winsize size{};
    // The size is set when the pair is opened, so the program finds it right at its first
    // question.
    size.ws_row = uint16_t(options_.rows);
    size.ws_col = uint16_t(options_.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        startError_ = std::string("openpty: ") + std::strerror(errno);
        return;
    }
    // Taken before the program can change anything, as the state to compare modesAfter_ with. The
    // parent keeps slave_ open until destruction so that the modes can still be read after the
    // program ends.
    tcgetattr(slave_, &modesBefore_);
    // The program must not inherit the master, or hangUp() would not close the last copy of it.
    // Descriptors 0 to 2 are dup2 copies and stay open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // readAvailable reads until EAGAIN, which a blocking master would never give.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    int report[2];
    int errors[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0 || (options_.separateStandardError && pipe2(errors, O_CLOEXEC) != 0)) {
        startError_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    int input = -1;
    if (!options_.standardInput.empty() && (input = open(options_.standardInput.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
        startError_ = "cannot open " + options_.standardInput + ": " + std::strerror(errno);
        return;
    }
    // The strings and pointer arrays are made before the fork, so the child needs no allocation.
    std::vector<std::string> args = options_.command;
    std::vector<std::string> env = programEnvironment(options_);
    const std::vector<char*> argv = test::child::pointersTo(args);
    const std::vector<char*> envp = test::child::pointersTo(env);
    const char* directory = options_.workingDirectory.empty() ? nullptr : options_.workingDirectory.c_str();

    const pid_t pid = fork();
    if (pid == 0) {
        // TIOCSCTTY needs a session leader without a terminal, which setsid provides. Without that
        // ioctl the program still has the terminal on its descriptors but cannot open /dev/tty.
        setsid();
        if (options_.controllingTerminal) ioctl(slave_, TIOCSCTTY, 0);
        dup2(input >= 0 ? input : slave_, 0);
        dup2(slave_, 1);
        dup2(errors[1] >= 0 ? errors[1] : slave_, 2);
        test::child::exec(argv.data(), envp.data(), directory, report[1]);
    }
    // The parent's write ends have to go: execError sees a successful exec, and errorPipe_ its
    // end, only once no writer is left.
    close(report[1]);
    if (errors[1] >= 0) close(errors[1]);
    if (input >= 0) close(input);
    if (pid < 0) {
        startError_ = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        if (errors[0] >= 0) close(errors[0]);
        return;
    }
    pid_ = pid;
    if (errors[0] >= 0) {
        errorPipe_ = errors[0];
        fcntl(errorPipe_, F_SETFL, fcntl(errorPipe_, F_GETFL) | O_NONBLOCK);
    }
    if (const std::optional<int> error = test::child::execError(report[0], options_.deadline)) {
        startError_ = "cannot run " + options_.command[0] + ": " + std::strerror(*error);
        // The child has exited with 127. reap() needs pid_ still set, so it is cleared afterwards;
        // exitStatus_ keeps the 127.
        reap(true);
        pid_ = -1;
    }
    close(report[0]);
}

Terminal::~Terminal() {
    // Once the child is reaped its pid may belong to another process, so signals are sent only
    // while no exit status is known.
    if (pid_ > 0 && !exitStatus_) {
        kill(-pid_, SIGKILL);  // its session's process group, grandchildren included
        kill(pid_, SIGKILL);
        reap(true);
    }
    for (int fd : {master_, slave_, errorPipe_})
        if (fd >= 0) close(fd);
}

void Terminal::reap(bool block) {
    // Keeps the first status found and makes repeated calls harmless, since a child can be waited
    // for only once.
    if (exitStatus_ || pid_ <= 0) return;
    const auto giveUp = Clock::now() + options_.deadline;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitStatus_ = test::child::statusOf(status);
            termios after{};
            // Where the modes cannot be read, as after a hang-up, modesAfter_ stays unset.
            if (tcgetattr(slave_, &after) == 0) modesAfter_ = after;
            return;
        }
        if (done < 0 && errno != EINTR) return;
        // Without block this is a single look. With it the child is asked every 5 ms until the
        // deadline, and a child still running then is left unreaped.
        if (!block || Clock::now() >= giveUp) return;
        usleep(5000);
    }
}

termios Terminal::currentModes() const {
    termios now{};
    // Without a terminal the result is all zeros.
    if (slave_ >= 0) tcgetattr(slave_, &now);
    return now;
}

// ---------------------------------------------------------------- output

bool Terminal::pump(Milliseconds wait) {
    // A terminal that was hung up (or never opened) has no output; poll skips its -1.
    pollfd fds[2] = {{master_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    // Without a separate error pipe only the master is polled.
    const nfds_t count = errorPipe_ >= 0 ? 2 : 1;
    const int ready = poll(fds, count, int(wait.count()));
    bool gotOutput = false;
    if (ready > 0) {
        if (fds[0].revents != 0) {
            // output_ keeps everything since the start, so only the part after this offset goes to
            // the emulator; feeding it all would replay old output.
            const size_t before = output_.size();
            size_t n = 0;
            readAvailable(master_, output_, n);
            if (n > 0) {
                feed(output_.data() + before, n);
                // Follows feed(), so the emulator has already taken the whole read when the
                // sequences in it are looked at.
                watchOutput();
                stepBytes_ += n;
                gotOutput = true;
            }
        }
        if (count == 2 && fds[1].revents != 0) {
            size_t n = 0;
            // The pipe is closed only when a read brought nothing. If the last bytes and the end
            // come together, the next pump finds the end.
            if (!readAvailable(errorPipe_, standardError_, n) && n == 0) {
                close(errorPipe_);
                errorPipe_ = -1;
            }
        }
    }
    // The program may write and exit after the read above, so an exit status does not mean all
    // output has been read. The waits therefore pump once more until nothing comes.
    reap(false);
    return gotOutput;
}

// Waits until the terminal has been silent for quietTime. With a quietTime of 50 ms and output at
// 0 and 30 ms, it returns true at about 80 ms. Output that keeps coming until the deadline gives
// false. Standard error on its own pipe does not count as output here.
bool Terminal::settle() {
    const auto deadline = Clock::now() + options_.deadline;
    auto quietFrom = Clock::now();
    for (;;) {
        const auto quietEnds = quietFrom + options_.quietTime;
        if (Clock::now() >= quietEnds) return true;
        if (Clock::now() >= deadline) return false;
        // The wait is also cut to exitPollInterval, since a program that exits silently does not
        // wake poll.
        const Milliseconds wait = std::min({remainingUntil(quietEnds), remainingUntil(deadline), exitPollInterval});
        if (pump(wait))
            quietFrom = Clock::now();
        else if (exitStatus_ && !pump(Milliseconds{0}))
            return true;  // ended, and everything it wrote has been read
    }
}

// The condition is tested before any reading, so one that already holds goes straight to settle(),
// whose result is returned. A condition that holds on a screen that does not become quiet
// therefore still gives false.
bool Terminal::waitUntil(const std::function<bool(const Terminal&)>& done) {
    const auto deadline = Clock::now() + options_.deadline;
    while (!done(*this)) {
        if (Clock::now() >= deadline) return false;
        // The program has ended and nothing is left to read, so one last test decides without
        // waiting for the deadline.
        if (exitStatus_ && !pump(Milliseconds{0})) return done(*this);
        pump(std::min(remainingUntil(deadline), exitPollInterval));
    }
    return settle();
}

bool Terminal::waitForText(int row, std::string_view utf8) {
    return waitUntil([&](const Terminal& t) { return t.rowText(row).find(utf8) != std::string::npos; });
}

std::optional<int> Terminal::waitExit() {
    const auto deadline = Clock::now() + options_.deadline;
    while (!exitStatus_ && pid_ > 0) {
        // The program is not killed here; it runs on, and a later wait or the destructor deals
        // with it.
        if (Clock::now() >= deadline) return std::nullopt;
        pump(std::min(remainingUntil(deadline), exitPollInterval));
    }
    // Output can still sit in the terminal after the exit, so it is read until a pump brings none.
    while (pump(Milliseconds{0})) {
    }
    drainStandardError();
    return exitStatus_;
}

void Terminal::drainStandardError() {
    // It ends when the last writer closes it; something the program left running may keep it open.
    auto quietEnds = Clock::now() + options_.quietTime;
    // Each read starts the quiet time anew, so a leftover writer that stays silent delays the
    // return by quietTime at most.
    while (errorPipe_ >= 0 && Clock::now() < quietEnds) {
        pollfd p{errorPipe_, POLLIN, 0};
        if (poll(&p, 1, int(remainingUntil(quietEnds).count())) <= 0) continue;
        size_t n = 0;
        if (!readAvailable(errorPipe_, standardError_, n) && n == 0) {
            close(errorPipe_);
            errorPipe_ = -1;
        }
        if (n > 0) quietEnds = Clock::now() + options_.quietTime;
    }
}

// ---------------------------------------------------------------- input

void Terminal::writeToProgram(std::string_view bytes) {
    const auto deadline = Clock::now() + options_.deadline;
    // The master does not block, so a write may take only part and the rest is tried again. After
    // a hang-up nothing is sent. On an error or at the deadline the remaining bytes are dropped
    // without a report.
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;
        if (Clock::now() >= deadline) return;
        // Keys are a few bytes a step, so waiting for room never needs its output taken first.
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, int(exitPollInterval.count()));
    }
}

// The modes and questions libvterm leaves aside, looked for in what the program wrote; a
// sequence cut across two reads is looked at again once the rest has come.
void Terminal::watchOutput() {
    constexpr std::string_view scrollOn = "\x1B[?1007h", scrollOff = "\x1B[?1007l", protocolQuestion = "\x1B[?u",
                               protocolOn = "\x1B[>1u", protocolOff = "\x1B[<u", backgroundQuestion = "\x1B]11;?",
                               screenOn = "\x1B[?1049h", screenOff = "\x1B[?1049l",
                               attributesQuestion = "\x1B[c";
    // writeToProgram leaves output_ alone, so this view stays valid while answers go out in the
    // loop.
    const std::string_view out = output_;
    // watched_ is kept between calls and moves on only after a position has been handled, so each
    // sequence takes effect once however the reads are cut.
    for (; watched_ < out.size(); ++watched_) {
        if (out[watched_] != '\x1B') continue;
        const std::string_view rest = out.substr(watched_);
        // If a read ends in ESC [ ? 1 0, that could still become a scroll or a screen sequence, so
        // the function returns with watched_ on the ESC and the next call begins there.
        for (std::string_view watched : {scrollOn, scrollOff, protocolQuestion, protocolOn, protocolOff,
                                         backgroundQuestion, screenOn, screenOff, attributesQuestion})
            if (rest.size() < watched.size() && watched.starts_with(rest)) return;  // the rest is still to come
        // The screen at this point of the output (libvterm has taken the whole read already).
        if (rest.starts_with(screenOn)) watchedScreen_ = 1;
        // Answers held back by answer() are released here, so they arrive after the program has
        // left the alternate screen.
        if (rest.starts_with(screenOff)) {
            watchedScreen_ = 0;
            writeToProgram(heldAnswers_);
            heldAnswers_.clear();
        }
        // Each screen has its own keyboard flag, index 0 for the main one and 1 for the alternate.
        // It is a single value, not a stack: one switch-off clears it however often it was
        // switched on.
        const int screen = watchedScreen_;
        if (rest.starts_with(scrollOn)) alternateScroll_ = true;
        if (rest.starts_with(scrollOff)) alternateScroll_ = false;
        if (rest.starts_with(protocolOn)) keyboardFlags_[screen] = 1;
        if (rest.starts_with(protocolOff)) keyboardFlags_[screen] = 0;
        if (rest.starts_with(protocolQuestion) && options_.keyboardProtocol)
            answer("\x1B[?" + std::to_string(keyboardFlags_[screen]) + "u");
        if (rest.starts_with(backgroundQuestion) && options_.defaultBackground) {
            char reply[64];
            const uint32_t rgb = *options_.defaultBackground;
            // Each 8-bit part is written twice to fill 16 bits, so 0x102030 is answered as
            // rgb:1010/2020/3030.
            std::snprintf(reply, sizeof reply, "\x1B]11;rgb:%02x%02x/%02x%02x/%02x%02x\x1B\\", rgb >> 16 & 0xFF,
                          rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, rgb & 0xFF);
            answer(reply);
        }
        if (rest.starts_with(attributesQuestion)) answer("\x1B[?1;2c");  // as libvterm answers it
    }
}

// Held answers are appended, so they keep the order of their questions. Replies that libvterm
// gives by itself do not pass through here and are not held.
void Terminal::answer(std::string_view bytes) {
    if (options_.answersAfterAlternateScreen && watchedScreen_ == 1)
        heldAnswers_ += bytes;
    else
        writeToProgram(bytes);
}

void Terminal::resize(int rows, int columns) {
    // rowText() and screenText() loop over these sizes, so they must change together with the
    // emulator's.
    options_.rows = rows;
    options_.columns = columns;
    vterm_set_size(emulator_->vt, rows, columns);
    vterm_screen_flush_damage(emulator_->screen);
    // Counting starts anew but nothing is waited for; a following finishStep() gives the bytes of
    // the redraw.
    stepBytes_ = 0;
    winsize size{};
    size.ws_row = uint16_t(rows);
    size.ws_col = uint16_t(columns);
    // The signal needs the program to have this as its controlling terminal; without one the size
    // changes silently.
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground
}

void Terminal::hangUp() {
    if (master_ < 0) return;
    // Closing the master hangs up the terminal for the program. The -1 makes later polls, writes
    // and resizes pass it by.
    close(master_);
    master_ = -1;
}

void Terminal::send(std::string_view bytes) {
    // Zeroed before writing, so that whatever the program writes from here on counts towards this
    // step. send() itself does not wait.
    stepBytes_ = 0;
    writeToProgram(bytes);
}

size_t Terminal::finishStep() {
    // The result of settle() is not passed on: a program still writing at the deadline gives the
    // bytes counted so far.
    settle();
    return stepBytes_;
}

// A key as the keyboard protocol's first level sends it: CSI code ; modifiers u.
std::string Terminal::protocolKey(int code, Modifier modifier) const {
    std::string bytes = "\x1B[" + std::to_string(code);
    // The protocol sends the modifier bits plus one, so a value of 4 is written as 5. Code 27
    // without a modifier gives just ESC [ 27 u.
    if (modifier != Modifier::none) bytes += ";" + std::to_string(1 + int(modifier));
    return bytes + "u";
}

size_t Terminal::wheel(int notches) {
    stepBytes_ = 0;
    // Each notch becomes one arrow key, down for positive values. On the main screen, or with
    // alternate scroll off, nothing is sent and the step still settles.
    if (alternateScreen_ && alternateScroll_)
        for (int notch = 0; notch < std::abs(notches); ++notch)
            vterm_keyboard_key(emulator_->vt, notches > 0 ? VTERM_KEY_DOWN : VTERM_KEY_UP, VTERM_MOD_NONE);
    return finishStep();
}

size_t Terminal::press(Key key, Modifier modifier) {
    // Indexed by the Key value, so the order must match that of Key up to f1; the function keys
    // are computed instead.
    static constexpr VTermKey keys[] = {
        VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_LEFT, VTERM_KEY_RIGHT, VTERM_KEY_HOME,
        VTERM_KEY_END, VTERM_KEY_PAGEUP, VTERM_KEY_PAGEDOWN, VTERM_KEY_INS, VTERM_KEY_DEL,
        VTERM_KEY_ENTER, VTERM_KEY_ESCAPE, VTERM_KEY_BACKSPACE, VTERM_KEY_TAB,
    };
    const int k = int(key);
    const int firstFunction = int(Key::f1);
    // Key::f1 gives function key 1, the key after it 2, and so on.
    const VTermKey vtermKey = k >= firstFunction ? VTermKey(VTERM_KEY_FUNCTION(k - firstFunction + 1)) : keys[k];
    stepBytes_ = 0;
    const auto own = std::find_if(options_.keyStrings.begin(), options_.keyStrings.end(),
                                  [key](const auto& entry) { return entry.first == key; });
    // Escape under the keyboard protocol comes first, even before a string of its own in
    // keyStrings. Those strings cover only unmodified keys; the rest is left to libvterm, which
    // encodes a key by the modes the program has set.
    if (key == Key::escape && keyboardFlags(alternateScreen_) != 0)
        writeToProgram(protocolKey(27, modifier));
    else if (own != options_.keyStrings.end() && modifier == Modifier::none)
        writeToProgram(own->second);
    else
        vterm_keyboard_key(emulator_->vt, vtermKey, VTermModifier(modifier));
    return finishStep();
}

size_t Terminal::pressCtrl(char letter) {
    if (keyboardFlags(alternateScreen_) != 0)
        send(protocolKey(letter | 0x20, Modifier::ctrl));
    else
        send(std::string(1, char(letter & 0x1F)));
    return finishStep();
}

size_t Terminal::pressAlt(char c) {
    // The protocol names a key by its unshifted code, so 'X' goes out as 120 with shift added to
    // alt. Without the protocol it is ESC followed by the character as given.
    const bool upper = c >= 'A' && c <= 'Z';
    if (keyboardFlags(alternateScreen_) != 0)
        send(protocolKey(upper ? c | 0x20 : (unsigned char)c, upper ? Modifier(int(Modifier::alt) | int(Modifier::shift)) : Modifier::alt));
    else
        send(std::string{'\x1B', c});
    return finishStep();
}

size_t Terminal::type(std::string_view utf8) {
    // The bytes go out as they are, even while the keyboard protocol is on.
    send(utf8);
    return finishStep();
}

// ---------------------------------------------------------------- modes and plain runs

bool sameModes(const termios& a, const termios& b) {
    // Compared field by field, with the speeds read through their own functions; c_line is left
    // out.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

std::string describeModes(const termios& modes) {
    char text[128];
    // The flags are printed in octal with a leading 0, the usual notation for these bits: on Linux
    // ICANON and ECHO alone give lflag=012.
    std::snprintf(text, sizeof text, "iflag=%#o oflag=%#o cflag=%#o lflag=%#o VMIN=%d VTIME=%d", modes.c_iflag,
                  modes.c_oflag, modes.c_cflag, modes.c_lflag, modes.c_cc[VMIN], modes.c_cc[VTIME]);
    return text;
}

}  // namespace selfdoc::e2e
