// The harness itself, against small shell programs: screen, keys, queries, modes, deadlines.
#include "tests/support/terminal_harness.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace selfdoc::e2e {
namespace {

// Runs short shell commands with known output, keys or mode changes in a Terminal and checks what
// the harness reports about them. Most tests go through shell, which replaces only the command in
// the given options, so a test can set size, environment or streams first. Programs that end by
// themselves are waited for with waitExit before the screen is read; those that read keys first
// print a word or a query, and the test waits for it on the screen before it types.
Terminal shell(const std::string& script, TerminalOptions options = {}) {
    options.command = {"sh", "-c", script};
    return Terminal(std::move(options));
}

TEST(TerminalHarness, ReadsGlyphsColoursAttributesTitleAndExitStatus) {
    // The raw string leaves the octal escapes to printf. Codes 97 and 101 mean palette 15 and 9.
    // The move to 3;5 counts from one, so it is row 2, column 4 here; the = and its three repeats
    // fill columns 4 to 7 and leave the cursor at 8.
    Terminal t = shell(
        R"(printf '\033]0;a title\007\033[38;5;15;48;5;0mA\033[0;33;44mB\033[1;7;97;101mC\033[0m\342\225\224\033[3;5H=\033[3b'; exit 3)");
    ASSERT_TRUE(t.started()) << t.startError();
    ASSERT_EQ(t.waitExit(), 3);

    const Cell a = t.cell(0, 0), b = t.cell(0, 1), c = t.cell(0, 2), box = t.cell(0, 3);
    EXPECT_EQ(a.codePoint, U'A');
    EXPECT_TRUE(a.foreground.isPalette(15)) << a.foreground.describe();
    EXPECT_TRUE(a.background.isPalette(0)) << a.background.describe();
    EXPECT_TRUE(b.foreground.isPalette(3) && b.background.isPalette(4));
    EXPECT_TRUE(c.bold && c.reverse && c.foreground.isPalette(15) && c.background.isPalette(9));
    EXPECT_EQ(box.utf8(), "╔");
    EXPECT_EQ(box.foreground.kind, Colour::Kind::terminalDefault);
    // A cell that was never written has code point 0, while rowText shows it as a blank.
    EXPECT_EQ(t.cell(0, 4).codePoint, 0u);
    // Seven bytes, not cells: three letters, three bytes for the box corner and one blank.
    EXPECT_EQ(t.rowText(0).substr(0, 7), "ABC╔ ");
    EXPECT_EQ(t.rowText(2).substr(4, 5), "==== ") << "the repeat of the last character";
    EXPECT_EQ(t.cursor(), (Position{2, 8}));
    EXPECT_EQ(t.title(), "a title");
    EXPECT_FALSE(t.everAlternateScreen());
    EXPECT_EQ(t.totalBytes(), t.output().size());
}

TEST(TerminalHarness, StartsWithTheGivenSizeTermEnvironmentAndFolder) {
    TerminalOptions options;
    options.rows = 30;
    options.columns = 100;
    options.term = "vt100";
    options.environment = {{"SELFDOC_E2E_PROBE", "probe"}, {"LC_ALL", "C"}};
    options.workingDirectory = "/";
    // ${LINES-none} prints none only if LINES is unset. A value there could override the window
    // size in curses programs.
    Terminal t = shell("stty size; echo \"$TERM $SELFDOC_E2E_PROBE $LC_ALL ${LINES-none}\"; pwd", options);
    ASSERT_EQ(t.waitExit(), 0);
    EXPECT_EQ(t.rowText(0).substr(0, 6), "30 100");
    EXPECT_EQ(t.rowText(1).substr(0, 18), "vt100 probe C none");
    EXPECT_EQ(t.rowText(2).substr(0, 2), "/ ");
    // rowText keeps the blanks up to the full width, so its size shows the 100 columns.
    EXPECT_EQ(t.rowText(0).size(), 100u);
}

TEST(TerminalHarness, TracksAlternateScreenAndCursorVisibility) {
    // Enters the alternate screen, writes there, leaves it and hides the cursor.
    // everAlternateScreen must remember the visit although alternateScreen is false again.
    Terminal t = shell(R"(printf '\033[?1049hX\033[?1049l\033[?25l'; exit 0)");
    ASSERT_EQ(t.waitExit(), 0);
    EXPECT_TRUE(t.everAlternateScreen());
    EXPECT_FALSE(t.alternateScreen());
    EXPECT_FALSE(t.cursorVisible());
    EXPECT_EQ(t.cell(0, 0).codePoint, 0u) << "the X went to the alternate screen";
}

// A raw-mode reader prints in hex the bytes each key sends, in the cursor mode it set.
struct KeyCase {
    const char* name;
    const char* mode;  // written by the program before it reads
    std::function<size_t(Terminal&)> press;
    // In the form od prints: two hex digits for each byte, with one blank between them.
    const char* bytes;
};

TEST(TerminalHarness, SendsTheBytesOfEachKeyInTheModeTheProgramSet) {
    const std::vector<KeyCase> cases = {
        {"up, normal mode", "", [](Terminal& t) { return t.press(Key::up); }, "1b 5b 41"},
        {"up, application mode", "\\033[?1h", [](Terminal& t) { return t.press(Key::up); }, "1b 4f 41"},
        {"home, application mode", "\\033[?1h", [](Terminal& t) { return t.press(Key::home); }, "1b 4f 48"},
        {"page down", "", [](Terminal& t) { return t.press(Key::pageDown); }, "1b 5b 36 7e"},
        {"F1", "", [](Terminal& t) { return t.press(Key::f1); }, "1b 4f 50"},
        {"F11", "", [](Terminal& t) { return t.press(Key::f11); }, "1b 5b 32 33 7e"},
        {"shift F1", "", [](Terminal& t) { return t.press(Key::f1, Modifier::shift); }, "1b 5b 31 3b 32 50"},
        {"Esc", "", [](Terminal& t) { return t.press(Key::escape); }, "1b"},
        {"Ctrl+T", "", [](Terminal& t) { return t.pressCtrl('t'); }, "14"},
        {"Alt+T", "", [](Terminal& t) { return t.pressAlt('t'); }, "1b 74"},
        {"text", "", [](Terminal& t) { return t.type("é"); }, "c3 a9"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // n bytes take 3n - 1 characters, so "1b 5b 41" has 8 and gives (8 + 1) / 3 = 3. head ends
        // after exactly that many, and a key that sent fewer would leave it waiting.
        const size_t count = (std::string(c.bytes).size() + 1) / 3;
        // Raw mode is set before the word ready appears, so a key sent after that word is neither
        // echoed nor held back until a line end.
        Terminal t = shell(std::string("stty raw -echo; printf 'ready") + c.mode + "'; head -c " +
                           std::to_string(count) + " | od -An -tx1");
        ASSERT_TRUE(t.waitForText(0, "ready"));
        c.press(t);
        ASSERT_EQ(t.waitExit(), 0);
        // The word ready fills columns 0 to 4, and od starts with a blank, which accounts for the
        // extra character.
        EXPECT_EQ(t.rowText(0).substr(5, 1 + std::string(c.bytes).size()), std::string(" ") + c.bytes);
        // The script never undoes stty raw, so modesAfter has to report a difference here.
        EXPECT_FALSE(sameModes(t.modesBefore(), t.modesAfter().value())) << "raw mode was left on";
    }
}

TEST(TerminalHarness, AnswersTerminalQueriesAndCountsTheBytesOfEachStep) {
    // The cursor position report comes back as ESC [ 1 ; 6 R.
    Terminal t = shell("stty raw -echo; printf 'query'; printf '\\033[6n'; head -c 6 | od -An -c; exec cat");
    ASSERT_TRUE(t.waitForText(0, "R"));
    EXPECT_NE(t.rowText(0).find("033   [   1   ;   6   R"), std::string::npos) << t.screenText();
    // Echo is off, so the three bytes counted are those that cat sends back.
    EXPECT_EQ(t.type("abc"), 3u);
    EXPECT_EQ(t.stepBytes(), 3u);
}

TEST(TerminalHarness, GivesUpOnAHungProgramAndKillsItOnTeardown) {
    // Kept outside the block, because the process is looked up after the Terminal has been
    // destroyed.
    pid_t pid = 0;
    {
        TerminalOptions options;
        options.command = {"sleep", "1000"};
        options.deadline = Milliseconds{300};
        Terminal t(options);
        ASSERT_TRUE(t.started());
        pid = t.pid();
        // Running out of time gives an empty result and not a status; the modes afterwards are
        // empty too, as the program has not ended.
        EXPECT_EQ(t.waitExit(), std::nullopt);
        EXPECT_FALSE(t.waitForText(0, "never"));
        EXPECT_FALSE(t.modesAfter().has_value());
    }
    // Signal 0 only asks whether the process exists. ESRCH means that it was killed and also
    // reaped, since a zombie would still be found.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(TerminalHarness, KeepsModesThatWereRestoredAndSeparatesStandardError) {
    TerminalOptions options;
    options.separateStandardError = true;
    // stty -g prints the modes in a form that stty accepts back, so the script leaves the terminal
    // as it found it.
    Terminal t = shell("saved=$(stty -g); stty raw -echo; stty \"$saved\"; echo oops >&2; exit 1", options);
    ASSERT_EQ(t.waitExit(), 1);
    EXPECT_EQ(t.standardError(), "oops\n");
    // The word went to the separate stream, so none of it may be counted as terminal output.
    EXPECT_EQ(t.totalBytes(), 0u);
    ASSERT_TRUE(t.modesAfter().has_value());
    EXPECT_TRUE(sameModes(t.modesBefore(), *t.modesAfter()))
        << describeModes(t.modesBefore()) << " / " << describeModes(*t.modesAfter());
}

TEST(TerminalHarness, ReportsAProgramThatCannotStart) {
    TerminalOptions options;
    options.command = {"./no-such-program-here"};
    Terminal t(options);
    EXPECT_FALSE(t.started());
    EXPECT_NE(t.startError().find("no-such-program-here"), std::string::npos);
}

TEST(TerminalHarness, RunsWithoutATerminal) {
    // printf runs only if standard output is not a terminal, and tty reports on standard input, so
    // both streams are covered.
    const RunResult run = runWithoutTerminal({"sh", "-c", "test -t 1 || printf 'a\\000b'; tty >&2; exit 4"});
    EXPECT_EQ(run.status, 4);
    // The explicit length keeps the zero byte, which would otherwise end the literal after the a.
    EXPECT_EQ(run.standardOutput, std::string("a\0b", 3));
    EXPECT_EQ(run.standardError, "not a tty\n");
}

}  // namespace
}  // namespace selfdoc::e2e
