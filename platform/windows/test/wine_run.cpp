// Runs the Windows viewer under wine in a tmux pane of 80 x 25, types keys into it and reads its screen back.
#include "platform/windows/test/wine_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "console/cp437.h"
#include "pack/targets/targets.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/screen_text.h"

namespace selfdoc::test {

namespace {

namespace fs = std::filesystem;

// The build supplies these three as string macros. wineMissing takes an empty wine or tmuxProgram
// to mean the program is not installed, so a test asks it before it runs anything.
constexpr const char* wine = SELFDOC_WINE;
constexpr const char* tmuxProgram = SELFDOC_TMUX;
constexpr const char* prefix = SELFDOC_WINE_PREFIX;

// Makes text one word for the shell. Inside single quotes only the quote itself is special, so
// each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What the command printed; nothing where it could not run or failed.
std::optional<std::string> output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), n);
    // The pipe is read to its end first, so the command cannot block on a full pipe, and only
    // pclose tells how it ended. An end by a signal counts as a failure too, and the text read so
    // far is dropped.
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// The terminal's colour numbers 0-7 (red 1, blue 4) as the PC's (blue 1, red 4).
constexpr std::array<uint8_t, 8> pcColour{0, 4, 2, 6, 1, 5, 3, 7};

// Colours are held here in the PC's numbering, 0-15, and bold is kept apart so that it can be
// turned off without losing the colour. Foreground 6, bold, on background 1 gives the attribute
// 0x1E.
struct Pen {
    uint8_t foreground = 7, background = 0;
    bool bold = false;
    uint8_t attribute() const { return uint8_t((background << 4) | (foreground | (bold ? 8 : 0))); }
};

// Applies the parameters in order, each changing only its part of the pen: "1;33;44" on a fresh
// pen sets bold, foreground 6 and background 1. Codes not listed here leave the pen as it is.
void applySgr(Pen& pen, const std::string& parameters) {
    std::vector<int> values;
    size_t at = 0;
    // With <= an empty string still yields one value, 0, so a bare ESC[m resets the pen, and so
    // does an empty parameter after a last semicolon.
    while (at <= parameters.size()) {
        const size_t end = parameters.find(';', at);
        const std::string part = parameters.substr(at, end == std::string::npos ? std::string::npos : end - at);
        values.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    for (size_t k = 0; k < values.size(); ++k) {
        const int v = values[k];
        if (v == 0) pen = Pen{};
        else if (v == 1) pen.bold = true;
        else if (v == 22) pen.bold = false;
        else if (v >= 30 && v <= 37) pen.foreground = pcColour[size_t(v - 30)];
        else if (v == 39) pen.foreground = 7;
        else if (v >= 40 && v <= 47) pen.background = pcColour[size_t(v - 40)];
        else if (v == 49) pen.background = 0;
        else if (v >= 90 && v <= 97) pen.foreground = uint8_t(pcColour[size_t(v - 90)] | 8);
        else if (v >= 100 && v <= 107) pen.background = uint8_t(pcColour[size_t(v - 100)] | 8);
        else if ((v == 38 || v == 48) && k + 2 < values.size() && values[k + 1] == 5) {
            // The 38;5;n and 48;5;n forms: the low three bits of n go through the table and bit 3
            // keeps the brightness, so 12 becomes 9. Numbers from 16 up have no PC counterpart
            // here and count as 7.
            const int n = values[k + 2];
            const uint8_t colour = n < 16 ? uint8_t(pcColour[size_t(n & 7)] | (n & 8)) : 7;
            (v == 38 ? pen.foreground : pen.background) = colour;
            // Steps over the 5 and the number, which would otherwise be read as codes of their
            // own: a colour number 1 would turn on bold.
            k += 2;
        }
    }
}

// A glyph without a byte in the code page becomes '?', so it still fills its cell and the cells
// after it stay in their columns.
uint8_t cp437Code(char32_t glyph) {
    return cp437ByteOf(glyph, 0x01).value_or(uint8_t('?'));
}

// One line of capture-pane -e: SGR sequences and UTF-8 text, written into row.
void readRow(const std::string& line, VideoBuffer& cells, uint8_t row, Pen& pen) {
    uint8_t column = 0;
    // k counts bytes and column counts cells: an escape sequence moves only k, while a glyph of up
    // to four bytes takes one cell.
    for (size_t k = 0; k < line.size() && column < screenColumns;) {
        const uint8_t byte = uint8_t(line[k]);
        if (byte == 0x1B && k + 1 < line.size() && line[k + 1] == '[') {
            // A sequence runs to its first letter. Only those ending in m change the pen; others
            // are skipped, and one without an end gives up the rest of the row.
            const size_t final = line.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", k + 2);
            if (final == std::string::npos) break;
            if (line[final] == 'm') applySgr(pen, line.substr(k + 2, final - k - 2));
            k = final + 1;
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: 0x0F for three bytes, 0x1F for two. E2
        // 95 94 goes 0x02, 0x95, 0x2554. The loop below also stops at the end of the line, so a
        // glyph cut short reads nothing past it.
        char32_t glyph = length == 1 ? byte : char32_t(byte & (0x3F >> (length - 1)));
        for (int n = 1; n < length && k + size_t(n) < line.size(); ++n) glyph = glyph << 6 | (uint8_t(line[k + size_t(n)]) & 0x3F);
        k += size_t(length);
        cells.setCursor(row, column++);
        cells.writeCell(cp437Code(glyph), pen.attribute(), 1);
    }
}

}  // namespace

// Gives the words that follow send-keys. A leading "-l " marks text to be typed literally, which
// send takes off again and quotes. Nothing is returned for a key that has no such words.
std::optional<std::string> tmuxKeysFor(Key key) {
    struct Named {
        Key key;
        const char* keys;
    };
    // Home and End as the console's terminal reader knows them (tmux's own arrive without a scan code).
    static const std::array<Named, 16> named{{
        {{0x1B, 0x01}, "Escape"}, {{0x0D, 0x1C}, "Enter"}, {{0x08, 0x0E}, "BSpace"}, {{0x09, 0x0F}, "Tab"},
        {{0x00, 0x48}, "Up"},     {{0x00, 0x50}, "Down"},  {{0x00, 0x4B}, "Left"},   {{0x00, 0x4D}, "Right"},
        {{0x00, 0x49}, "PPage"},  {{0x00, 0x51}, "NPage"}, {{0x00, 0x47}, "-l \x1b[H"}, {{0x00, 0x4F}, "-l \x1b[F"},
        {{0x00, 0x52}, "IC"},     {{0x00, 0x53}, "DC"},    {{0x03, 0x2E}, "C-c"},    {{0x14, 0x14}, "C-t"},
    }};
    // Character and scan code must both match, since the character alone does not tell the keys
    // with character 0 apart, nor Ctrl+C from another key giving 0x03.
    for (const Named& entry : named)
        if (entry.key.character == key.character && entry.key.scan == key.scan) return std::string(entry.keys);
    // Without a character the scan code decides, in runs counted from their first key: 0x3D is F3,
    // 0x86 is F12 and 0x55 is Shift+F2.
    if (key.character == 0x00) {
        if (key.scan >= 0x3B && key.scan <= 0x44) return "F" + std::to_string(key.scan - 0x3B + 1);
        if (key.scan == 0x85 || key.scan == 0x86) return "F" + std::to_string(key.scan - 0x85 + 11);
        if (key.scan >= 0x54 && key.scan <= 0x5D) return "S-F" + std::to_string(key.scan - 0x54 + 1);
        if (key.scan == 0x14) return std::string("M-t");
        return std::nullopt;
    }
    if (key.character >= 0x20 && key.character < 0x7F) return "-l " + std::string(1, char(key.character));
    if (key.character >= 0x80) {
        // tmux takes UTF-8, so the code page byte goes through Unicode: 0x89 is U+00EB and becomes
        // C3 AB, 0xC9 is U+2554 and becomes E2 95 94. No glyph of the code page needs four bytes.
        const char32_t glyph = cp437ToUnicode[key.character];
        std::string text = "-l ";
        if (glyph < 0x800) {
            text += char(0xC0 | (glyph >> 6));
        } else {
            text += char(0xE0 | (glyph >> 12));
            text += char(0x80 | ((glyph >> 6) & 0x3F));
        }
        text += char(0x80 | (glyph & 0x3F));
        return text;
    }
    return std::nullopt;
}

WineRun::WineRun() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/selfdoc-wine-XXXXXX";
    // mkdtemp replaces the X's in pattern itself, so afterwards pattern holds the name of the
    // folder made. A folder for each run keeps its socket, status and output files apart from
    // other runs.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the wine run");
    folder_ = pattern;
}

WineRun::~WineRun() {
    // The server is reached through the socket in the folder, so it has to be ended before the
    // folder is removed. The error code keeps a failed removal from throwing out of the
    // destructor.
    if (started_) tmux("kill-server");
    std::error_code ignored;
    if (!keep_) fs::remove_all(folder_, ignored);
}

// One try, with a failure looking the same as empty output. Where that difference matters,
// tmuxRetried is used instead.
std::string WineRun::tmux(const std::string& arguments) const { return tmuxTry(arguments).value_or(""); }

// A tmux command that failed (a busy machine that could not start the client, say) is tried
// again for a while, and said on standard error, rather than taken for a blank pane or a key sent.
std::optional<std::string> WineRun::tmuxRetried(const std::string& arguments) const {
    // Forty tries with a quarter of a second after each: about ten seconds of pauses, besides the
    // time the commands take.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (std::optional<std::string> text = tmuxTry(arguments)) return text;
        std::cerr << "[ NOTE ] tmux " << arguments << " failed; trying again\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return std::nullopt;
}

// The socket and configuration in the run's folder keep this server apart from any tmux of the
// user's. The arguments reach the shell as they stand, so the caller quotes whatever needs it.
std::optional<std::string> WineRun::tmuxTry(const std::string& arguments) const {
    return output(quoted(tmuxProgram) + " -S " + quoted((folder_ / "tmux.socket").string()) + " -f " +
                  quoted((folder_ / "tmux.conf").string()) + " " + arguments + " 2>/dev/null");
}

// Returns an empty string once a session exists, otherwise the reason. It does not wait for the
// viewer to draw: that is for awaitRow or awaitScreen.
std::string WineRun::start(const std::vector<uint8_t>& program, const std::vector<std::string>& environment,
                           int columns, int rows, const std::vector<std::string>& arguments) {
    writeContent(folder_ / "viewer.exe", std::string(program.begin(), program.end()));
    // No status row: the pane is the whole 80 x 25.
    writeContent(folder_ / "tmux.conf", "set -g status off\nset -g default-terminal screen\n");
    std::string variables;
    for (const std::string& variable : environment) variables += quoted(variable) + " ";
    std::string words;
    for (const std::string& argument : arguments) words += " " + quoted(argument);
    // Standard error goes to a file, so it does not draw over the screen and errors can return it.
    // The status is written only after wine ends, which is what awaitExit waits for, and the sleep
    // keeps the pane open so the last screen can still be read. The caller's variables come last,
    // so they win over the two set before them.
    const std::string command = "env WINEPREFIX=" + quoted(prefix) + " WINEDEBUG=-all " + variables + quoted(wine) +
                                " viewer.exe" + words + " 2>stderr.txt; echo $? >status.txt; exec sleep 300";
    // The whole command is quoted once more, over the quotes already in it, because it passes
    // through two shells: the one popen starts and the one tmux starts in the pane. -c makes the
    // run's folder current, so the relative file names are found there.
    tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
         quoted(folder_.string()) + " " + quoted(command));
    // Set before the check below, so that the destructor ends a server even where start reports a
    // failure.
    started_ = true;
    if (tmux("list-sessions").empty()) return "tmux did not start";
    return "";
}

// A key that tmuxKeysFor has no words for is dropped without a word, so a test then sees its next
// wait fail.
void WineRun::send(Key key) {
    const std::optional<std::string> keys = tmuxKeysFor(key);
    if (!keys) return;
    // Literal text is quoted for the shell, as it may be a space, a quote or an escape character.
    if (keys->starts_with("-l ")) tmuxRetried("send-keys -l " + quoted(keys->substr(3)));
    else tmuxRetried("send-keys " + *keys);
}

PaneScreen WineRun::screen() {
    PaneScreen pane;
    // -e keeps the colours as escape sequences and -N the spaces at the end of each row, whose
    // background belongs to the screen as well.
    const std::string text = tmuxRetried("capture-pane -p -e -N").value_or("");
    // One pen serves the whole capture: a colour set on one row holds on the next until a sequence
    // changes it.
    Pen pen;
    uint8_t row = 0;
    for (size_t at = 0; at < text.size() && row < screenRows; ++row) {
        const size_t end = text.find('\n', at);
        readRow(text.substr(at, end == std::string::npos ? std::string::npos : end - at), pane.cells, row, pen);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    int column = 0, line = 0;
    // tmux gives the column first, while Position takes the row first. If the answer cannot be
    // read, the cursor stays as PaneScreen made it.
    if (std::sscanf(tmux("display-message -p '#{cursor_x} #{cursor_y}'").c_str(), "%d %d", &column, &line) == 2)
        pane.cursor = Position{uint8_t(line), uint8_t(column)};
    return pane;
}

namespace {

// Each wait is for a condition, so it may be generous: on a machine busy with other work,
// wine starts and draws several times slower than alone, and a wait that is met costs no more.
constexpr double patience = 4;

// Callers' seconds are stretched by patience, so 20 means up to 80. The cast is needed because a
// duration in double does not convert to the clock's own by itself.
std::chrono::steady_clock::time_point deadlineAfter(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds * patience));
}

}  // namespace

// Returns the last screen seen, whether it matched or time ran out, so the caller compares it
// again and can show the difference. The screen is read at least once, even with no seconds given.
PaneScreen WineRun::awaitScreen(const VideoBuffer& expected, Position cursor, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    for (;;) {
        PaneScreen pane = screen();
        const bool same = pane.cells == expected && pane.cursor.row == cursor.row && pane.cursor.column == cursor.column;
        if (same || std::chrono::steady_clock::now() > deadline) return pane;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Rows count from 0, and only the start of the row has to match. The row last read stays in
// lastRow_ for the message of a failed test.
bool WineRun::awaitRow(int row, const std::string& text, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    for (;;) {
        lastRow_ = rowText(screen().cells, row);
        if (lastRow_.starts_with(text)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::optional<int> WineRun::awaitExit(double seconds) {
    const auto deadline = deadlineAfter(seconds);
    for (;;) {
        const std::optional<std::string> status = fileContent(folder_ / "status.txt");
        // The shell creates status.txt empty before echo fills it, so only a line end shows that
        // the whole number is there.
        if (status && !status->empty() && status->back() == '\n') return std::atoi(status->c_str());
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Plain text without colours, from a single try: meant for the message of a failed test.
std::string WineRun::paneText() const { return tmux("capture-pane -p"); }

std::string WineRun::errors() const { return fileContent(folder_ / "stderr.txt").value_or(""); }

namespace {

// The target must be a name findTarget knows, as its result is used at once. A document the target
// refuses ends in an exception carrying the target's own message.
std::vector<uint8_t> viewerFor(const char* target, const char* stubPath, const std::vector<uint8_t>& space) {
    std::ifstream file(stubPath, std::ios::binary);
    const std::vector<uint8_t> stub{std::istreambuf_iterator<char>(file), {}};
    const Result<std::vector<uint8_t>> program = findTarget(target)->carry(stub, space);
    if (!program)
        throw std::runtime_error(std::string("the ") + target + " viewer does not take the document: " +
                                 program.error().message);
    return *program;
}

}  // namespace

std::vector<uint8_t> windowsViewerFor(const std::vector<uint8_t>& space) {
    return viewerFor("windows-x86_64", SELFDOC_WINDOWS_STUB, space);
}

std::vector<uint8_t> unixViewerFor(const std::vector<uint8_t>& space) { return viewerFor("unix", SELFDOC_UNIX_STUB, space); }

// For a run without a pane. Each argument stays a separate element, so nothing is quoted here.
std::vector<std::string> wineCommand(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"env", std::string("WINEPREFIX=") + prefix, "WINEDEBUG=-all", wine, program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Like wineMissing, returns an empty string when all is there, so a test compares it with "" and a
// failure prints the reason.
std::string windowsStubMissing() {
    if (*SELFDOC_WINDOWS_STUB == 0)
        return "the Windows viewer was not built: x86_64-w64-mingw32-g++ is missing (Debian package "
               "g++-mingw-w64-x86-64-win32)";
    return "";
}

std::string wineMissing() {
    if (*wine == 0) return "wine is missing (Debian packages wine and wine64): the Windows viewer cannot be run";
    if (*tmuxProgram == 0) return "tmux is missing (Debian package tmux): the Windows viewer cannot be run";
    // The system32 folder stands as the sign that the prefix was set up; the prefix folder alone
    // would not be enough.
    if (!fs::exists(fs::path(prefix) / "drive_c" / "windows" / "system32"))
        return std::string("the wine prefix ") + prefix + " was not made (the test windows_prefix_setup makes it)";
    return "";
}

}  // namespace selfdoc::test
