// Signals, stops, hang-ups, redirected streams and no terminal: the terminal is always given back as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/files.h"
#include "tests/support/shipped_manual.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// The status as the viewer starts, and again once an Up has undone a Down.
constexpr const char* firstStatus = "Row=0001,Col=001";

// Rows 0-23 with their colours: what must stay on the terminal however the viewer ends.
std::string documentRows(const Terminal& t) {
    // Each cell adds its character and both colours, closed by ";", so a colour that changes under
    // the same letter still makes the string differ.
    std::string cells;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell c = t.cell(row, column);
            cells += c.utf8() + c.foreground.describe() + "/" + c.background.describe() + ";";
        }
    return cells;
}

// Row 24 goes in as text only, without its colours; the cursor is added at the end, as in " cursor
// 24,0". Two equal strings therefore mean the same document, status row and cursor position.
std::string wholeScreen(const Terminal& t) {
    const Position at = t.cursor();
    return documentRows(t) + t.rowText(24) + " cursor " + std::to_string(at.row) + "," + std::to_string(at.column);
}

::testing::AssertionResult modesRestored(const Terminal& t) {
    // The modes after the end are optional, so this must come before they are dereferenced below;
    // unreadable modes count as a failure, not as a match.
    if (!t.modesAfter()) return ::testing::AssertionFailure() << "the modes could not be read after the end";
    if (sameModes(t.modesBefore(), *t.modesAfter())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "before " << describeModes(t.modesBefore()) << "\nafter  "
                                         << describeModes(*t.modesAfter());
}

// The viewer's command line run through sh, so that a script can set things up first; "$0" is the viewer.
TerminalOptions throughShell(const std::string& script) {
    TerminalOptions options = viewerTerminal(shippedViewer);
    // With sh -c, the word after the script becomes $0 and later ones $1, $2 and so on. A test can
    // therefore append its own arguments to this command, and the script sees them from $1.
    options.command = {"sh", "-c", script, shippedViewer};
    return options;
}

// Works only from row 1, column 1, because it waits for exactly row 2. Success shows both halves
// at once: the key was read and the status row was redrawn.
bool pressDownAndSeeIt(Terminal& t) {
    t.press(Key::down);
    return t.waitUntil([](const Terminal& s) { return statusPosition(s) == "Row=0002,Col=001"; });
}

// --------------------------------------------------------------------- signals

TEST(ViewerSignals, InterruptsAndCrashesLeaveTheTerminalAsItWas) {
    // The TERM, HUP and QUIT signals are in the shipped viewer's own tests.
    for (const int signal : {SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        SCOPED_TRACE(strsignal(signal));
        // No core files left behind; a line of the shell's on the main screen, under the viewer's.
        Terminal t(throughShell("ulimit -c 0; echo 'the shell wrote this'; exec \"$0\""));
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        ASSERT_TRUE(t.alternateScreen());
        // The script's exec put the viewer in the shell's own process, so t.pid() is the viewer
        // and no shell stands between it and the signal.
        ASSERT_EQ(kill(t.pid(), signal), 0);
        const std::optional<int> status = t.waitExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_NE(*status, 0) << "a crash does not end as a success";
        EXPECT_TRUE(modesRestored(t));
        // Back on the main screen as the shell left it, the cursor below its line.
        EXPECT_FALSE(t.alternateScreen());
        EXPECT_FALSE(t.alternateScroll());
        // The echoed text has 20 characters, so 60 blanks fill the row to 80. With the 24 blank
        // rows added next, the whole main screen is compared, and anything the viewer left there
        // would show.
        std::string shellScreen = "the shell wrote this" + std::string(60, ' ');
        for (int row = 1; row < 25; ++row) shellScreen += std::string(80, ' ');
        std::string screen;
        for (int row = 0; row < 25; ++row) screen += t.rowText(row);
        EXPECT_EQ(screen, shellScreen) << t.screenText();
        // The newline of echo had moved the cursor to the start of row 1 before the viewer began.
        EXPECT_EQ(t.cursor(), (Position{1, 0}));
        EXPECT_TRUE(t.cursorVisible());
    }
}

TEST(ViewerSignals, AStopUnderAJobControlShellGivesTheShellItsModesAndTheContinueRedraws) {
    struct Case {
        const char* name;
        int signal;
        bool modesRestoredWhileStopped;  // SIGSTOP cannot be caught, so the modes stay the viewer's
        // With the modes restored, the terminal driver turns a carriage return into the newline
        // that read waits for. After SIGSTOP the viewer's raw modes are still set, so the newline
        // itself is sent.
        const char* resume;              // the line that makes the shell continue the viewer
    };
    const Case cases[] = {
        {"SIGTSTP", SIGTSTP, true, "\r"},
        {"SIGSTOP", SIGSTOP, false, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shell runs the viewer as a job of its own (which notes its process id first);
        // when the job stops, the shell says so, waits for a line and brings the job back.
        TemporaryFolder folder;
        const std::string pidFile = folder.file("viewer.pid");
        // set -m gives the job a process group of its own, so it can stop while the outer shell
        // goes on. The inner sh writes its process id and then execs the viewer, which keeps that
        // id. The outer shell is what t.pid() would name, hence the file.
        TerminalOptions options = throughShell(
            "set -m; sh -c 'echo $$ > \"$1\"; exec \"$0\"' \"$0\" \"$1\"; echo \"[stopped $?]\"; read -r line; fg");
        // Comes right after the viewer's path in the command, which makes it $1 in the script.
        options.command.push_back(pidFile);
        options.keyboardProtocol = true;
        Terminal t(options);
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        // The keyboard protocol must be on before the stop; otherwise finding it off while stopped
        // would prove nothing.
        ASSERT_TRUE(t.waitUntil([](const Terminal& s) { return s.keyboardFlags(true) == 1; }));
        const std::string before = wholeScreen(t);
        const pid_t viewer = pid_t(std::atol(readFile(pidFile).c_str()));
        // An empty or unreadable number gives 0, and kill with 0 would signal the test's own
        // process group.
        ASSERT_GT(viewer, 0);

        ASSERT_EQ(kill(viewer, c.signal), 0);
        // The shell reports 128 plus the signal's number, a value from 100 to 199 for both
        // signals, so "stopped 1" matches either. Once this text is there the shell has the
        // terminal, and the checks below do not race with the viewer.
        ASSERT_TRUE(t.waitUntil([](const Terminal& s) { return s.screenText().find("stopped 1") != std::string::npos; }))
            << t.screenText();
        if (c.modesRestoredWhileStopped) {
            EXPECT_TRUE(sameModes(t.modesBefore(), t.currentModes())) << describeModes(t.currentModes());
            EXPECT_FALSE(t.alternateScreen());
            EXPECT_FALSE(t.alternateScroll());
            EXPECT_EQ(t.keyboardFlags(true), 0);
            EXPECT_EQ(t.cursor().column, 0) << "the shell's line starts at the left\n" << t.screenText();
        }

        t.type(c.resume);
        // The shell has written its lines since the first snapshot, after SIGSTOP even onto the
        // viewer's own screen. Equality therefore needs a full redraw, with the cursor put back
        // too.
        EXPECT_TRUE(t.waitUntil([&](const Terminal& s) { return wholeScreen(s) == before; })) << t.screenText();
        EXPECT_FALSE(sameModes(t.modesBefore(), t.currentModes())) << "keys are read raw again";
        EXPECT_TRUE(t.alternateScreen());
        EXPECT_TRUE(t.alternateScroll());
        EXPECT_EQ(t.keyboardFlags(true), 1);
        EXPECT_TRUE(pressDownAndSeeIt(t)) << t.screenText();
        t.press(Key::escape);
        // fg is the script's last command and returns the viewer's status, so the 0 that the shell
        // ends with is the viewer's.
        EXPECT_EQ(t.waitExit(), 0) << t.screenText() << t.standardError();
        EXPECT_TRUE(modesRestored(t));
    }
}

TEST(ViewerSignals, AStopThatCannotStopLeavesTheViewerWorking) {
    // Started as the terminal's session leader, the viewer is in an orphaned process group:
    // the kernel discards its SIGTSTP, no shell will continue it, and no SIGCONT may come.
    TerminalOptions options = viewerTerminal(shippedViewer);
    // A viewer that went on waiting for a SIGCONT would run into this limit and fail the test.
    options.deadline = Milliseconds{10000};
    Terminal t(options);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    // Giving the terminal back and redrawing can end in the same picture, so output is noticed by
    // its byte count. The count is taken before the signal, or quick output could be missed.
    const size_t before = t.totalBytes();
    ASSERT_EQ(kill(t.pid(), SIGTSTP), 0);
    // The viewer gives the terminal back before it tries to stop.
    ASSERT_TRUE(t.waitUntil([&](const Terminal& s) { return s.totalBytes() > before; }));
    ASSERT_TRUE(pressDownAndSeeIt(t)) << t.screenText();
    EXPECT_FALSE(sameModes(t.modesBefore(), t.currentModes())) << "keys are read raw";

    // A stray SIGCONT is harmless.
    ASSERT_EQ(kill(t.pid(), SIGCONT), 0);
    // Up leads back to row 1 only if the Down before it was taken once and the SIGCONT did not
    // upset the position.
    t.press(Key::up);
    EXPECT_TRUE(t.waitUntil([](const Terminal& s) { return statusPosition(s) == firstStatus; })) << t.screenText();
    t.press(Key::escape);
    EXPECT_EQ(t.waitExit(), 0);
    EXPECT_TRUE(modesRestored(t));
}

TEST(ViewerSignals, AHungUpTerminalEndsTheViewerPromptly) {
    struct Case {
        const char* name;
        // An ignored signal stays ignored across exec. After trap '' HUP the viewer gets no SIGHUP
        // to end it and has to notice the closed terminal from its reads or writes.
        const char* script;
        bool keyFirst;  // a key whose redraw meets the closed terminal
    };
    const Case cases[] = {
        {"waiting for a key", "exec \"$0\"", false},
        {"while redrawing", "exec \"$0\"", true},
        {"SIGHUP ignored, waiting for a key", "trap '' HUP; exec \"$0\"", false},
        {"SIGHUP ignored, while redrawing", "trap '' HUP; exec \"$0\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOptions options = throughShell(c.script);
        options.deadline = Milliseconds{10000};
        Terminal t(options);
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        // Three PgDn keys, sent without waiting for their effect, so that the hang-up can fall
        // into the redraws they cause.
        if (c.keyFirst) t.send("\x1B[6~\x1B[6~\x1B[6~");
        t.hangUp();
        // Only the end itself is checked: the status may differ between a signal and a failed read
        // or write, and the terminal is no longer there to compare.
        EXPECT_TRUE(t.waitExit().has_value()) << "still running after the hang-up";
    }
}

// A signal while the viewer waits for lp to take a print: the viewer waits for lp to hand the
// whole job on, then ends of the signal with the terminal as it was, and no lp is left.
TEST(ViewerSignals, ASignalWhilePrintingHandsTheJobOnAndLeavesTheTerminalAsItWas) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TemporaryFolder folder;
        // The stand-in lp takes the job, notes its process id, and ends once "release" is there.
        const std::string lp = folder.file("lp");
        // cat returns only at the end of its input, so lp.pid appears after the whole job has been
        // taken. The script finds its folder from its own path, and the loop keeps it alive until
        // the test lets it go.
        test::writeContent(lp, "#!/bin/sh\ndir=${0%/*}\ncat >\"$dir/job\"\necho $$ >\"$dir/lp.pid\"\n"
                               "while [ ! -e \"$dir/release\" ]; do sleep 0.05; done\n");
        ASSERT_EQ(chmod(lp.c_str(), 0755), 0);
        TerminalOptions options = viewerTerminal(shippedViewer);
        // The folder comes first so that this lp is found before an installed one; the other two
        // directories supply the cat and sleep it calls.
        options.environment.push_back({"PATH", folder.path().string() + ":/usr/bin:/bin"});
        Terminal t(options);
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        t.type("t");
        ASSERT_TRUE(t.waitForText(5, "  ENTER:")) << t.screenText();
        t.type("LPT1");
        t.press(Key::enter);
        // The redirection creates the file before echo fills it. Waiting for the newline makes
        // sure the process id is complete.
        ASSERT_TRUE(t.waitUntil([&](const Terminal&) { return readFile(folder.file("lp.pid")).ends_with("\n"); }))
            << "lp never took the job";
        const pid_t lpPid = pid_t(std::atol(readFile(folder.file("lp.pid")).c_str()));
        // Sent before "release" is written, so lp is certainly still running when the signal is
        // raised. The other order could let the print finish first.
        ASSERT_EQ(kill(t.pid(), signal), 0);
        test::writeContent(folder.file("release"), "\n");
        // 128 plus the signal's number, as a shell reports it: SIGTERM, 15, gives 143.
        EXPECT_EQ(t.waitExit(), 128 + signal);
        EXPECT_TRUE(modesRestored(t));
        EXPECT_TRUE(t.cursorVisible());
        EXPECT_EQ(readFile(folder.file("job")), test::shippedManualText());
        // Gone, not even a zombie: the viewer, its parent, waited for it.
        EXPECT_TRUE(kill(lpPid, 0) != 0 && errno == ESRCH) << "lp outlived the viewer";
    }
}

// --------------------------------------------------------------------- streams

TEST(ViewerStreams, StandardInputNotATerminalStillReadsKeysFromTheTerminal) {
    TerminalOptions options = viewerTerminal(shippedViewer);
    // Reading this gives end of file at once, so the keys below can only arrive through the
    // terminal itself.
    options.standardInput = "/dev/null";
    Terminal t(options);
    ASSERT_TRUE(t.started()) << t.startError();
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    EXPECT_TRUE(pressDownAndSeeIt(t)) << t.screenText();
    t.press(Key::escape);
    EXPECT_EQ(t.waitExit(), 0) << t.standardError();
    EXPECT_TRUE(modesRestored(t));
    EXPECT_EQ(t.standardError(), "");
}

// Every kind of markup, a code page 437 letter and a control byte's glyph.
constexpr std::string_view markedUpText =
    "~1Ecolour~07 and ~~ a tilde, ~#1a marker, ~5x a lone digit, ~g as it is\r\n"
    "caf\x82 \x01 ~#\r\n"
    "\r\n";

TEST(ViewerStreams, StandardOutputNotATerminalGetsTheTextAsItReadsAndTheTerminalIsLeftAlone) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "marked", markedUpText, "");
    struct Case {
        const char* name;
        std::string script;
        const char* locale;
        std::string expected;
    };
    // In the first line ~1E, ~07 and ~#1 vanish, ~~ becomes one tilde, ~5x loses its tilde because
    // x is no hex digit, and ~g stays whole. In the second, 82h becomes é and 01h a smiling face,
    // or "e" and "o" in ASCII; the lone ~# goes but the blank before it stays. Each CR LF becomes
    // LF. Only --raw keeps all of this as it was.
    const Case cases[] = {
        {"a file, UTF-8", "exec \"$0\" > \"$1\"", "C.UTF-8",
         "colour and ~ a tilde, a marker, 5x a lone digit, ~g as it is\ncaf\xC3\xA9 \xE2\x98\xBA \n\n"},
        {"a pipe, UTF-8", "\"$0\" | cat > \"$1\"", "C.UTF-8",
         "colour and ~ a tilde, a marker, 5x a lone digit, ~g as it is\ncaf\xC3\xA9 \xE2\x98\xBA \n\n"},
        {"a file, the C locale's ASCII", "exec \"$0\" > \"$1\"", "C",
         "colour and ~ a tilde, a marker, 5x a lone digit, ~g as it is\ncafe o \n\n"},
        {"--raw: the bytes as carried", "exec \"$0\" --raw > \"$1\"", "C.UTF-8", std::string(markedUpText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = folder.file("copy.txt");
        TerminalOptions options = viewerTerminal(viewer);
        options.command = {"sh", "-c", c.script, viewer, copy};
        // LC_ALL outranks the other locale variables, so the case alone decides the character set.
        options.environment.push_back({"LC_ALL", c.locale});
        Terminal t(options);
        // The shell waits for the whole pipeline, so the copy is complete when it is read. In the
        // pipe case the status is that of cat.
        ASSERT_EQ(t.waitExit(), 0) << t.standardError();
        EXPECT_EQ(readFile(copy), c.expected);
        // Counting bytes is stricter than looking for a blank screen: a control sequence that
        // shows nothing would count as well.
        EXPECT_EQ(t.totalBytes(), 0u) << "nothing is drawn:\n" << t.screenText();
        EXPECT_EQ(t.standardError(), "");
        EXPECT_TRUE(modesRestored(t));
    }
}

TEST(ViewerCommandLine, HelpVersionAndWrongArgumentsAnswerWithoutDrawing) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "notes", "x\r\n", "");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* output;  // the start of standard output
        const char* error;   // all of standard error
    };
    // Answers that were asked for end with 0, wrong arguments with 2. Messages carry the name the
    // viewer was packed under, here "notes", while the version line says selfdoc. A valid --raw
    // does not excuse the operand after it.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: notes [--raw]\n", ""},
        {{"-h"}, 0, "Usage: notes [--raw]\n", ""},
        {{"--version"}, 0, "selfdoc " SELFDOC_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "notes: unknown option '--bogus' (try 'notes --help')\n"},
        {{"notes.txt"}, 2, "", "notes: takes no file: 'notes.txt' (try 'notes --help')\n"},
        {{"--raw", "-"}, 2, "", "notes: takes no file: '-' (try 'notes --help')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const std::string output = folder.file("output.txt");
        TerminalOptions options = viewerTerminal(viewer);
        // The output path is taken from $1 and shifted away, so "$@" holds just the viewer's
        // arguments, each still one word; shift leaves $0 alone.
        options.command = {"sh", "-c", "out=$1; shift; exec \"$0\" \"$@\" > \"$out\"", viewer, output};
        options.command.insert(options.command.end(), c.arguments.begin(), c.arguments.end());
        Terminal t(options);
        ASSERT_EQ(t.waitExit(), c.status) << t.standardError();
        EXPECT_TRUE(readFile(output).starts_with(c.output)) << readFile(output);
        EXPECT_EQ(t.standardError(), c.error);
        EXPECT_EQ(t.totalBytes(), 0u) << "nothing is drawn:\n" << t.screenText();
    }
}

TEST(ViewerStreams, WithoutAUsableTerminalTheViewerSaysSoInOneLineAndEndsWithOne) {
    struct Case {
        const char* name;
        std::string term;
        bool controllingTerminal;
    };
    const Case cases[] = {
        {"no controlling terminal", "xterm-256color", false},
        {"a terminal that cannot place the cursor", "lpr", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOptions options = viewerTerminal(shippedViewer);
        options.term = c.term;
        options.controllingTerminal = c.controllingTerminal;
        Terminal t(options);
        // Status 1 sets a missing or unusable terminal apart from wrong arguments, which end with
        // 2.
        ASSERT_EQ(t.waitExit(), 1) << t.screenText() << t.standardError();
        const std::string& message = t.standardError();
        EXPECT_TRUE(message.starts_with("selfdoc: ")) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_EQ(t.totalBytes(), 0u) << "nothing is drawn:\n" << t.screenText();
        EXPECT_TRUE(modesRestored(t));
    }
}

TEST(ViewerStreams, ATerminalWithoutAScreenGetsTheTextAsItReads) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "marked", markedUpText, "");
    struct Case {
        const char* name;
        const char* script;
    };
    // The script changes TERM just before the viewer starts, overriding what the harness set.
    // Empty and unset are separate cases because a program can tell them apart.
    const Case cases[] = {
        {"TERM=dumb", "TERM=dumb exec \"$0\""},
        {"TERM empty", "TERM= exec \"$0\""},
        {"TERM unset", "unset TERM; exec \"$0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOptions options = viewerTerminal(viewer);
        options.command = {"sh", "-c", c.script, viewer};
        Terminal t(options);
        ASSERT_EQ(t.waitExit(), 0) << t.standardError();
        // The text starts in row 0, where a drawn screen would have its title. The two blanks at
        // the end show that nothing follows the line.
        EXPECT_TRUE(t.rowText(0).starts_with("colour and ~ a tilde, a marker, 5x a lone digit, ~g as it is  "))
            << t.screenText();
        EXPECT_TRUE(t.rowText(1).starts_with("caf\xC3\xA9 \xE2\x98\xBA  ")) << t.screenText();
        EXPECT_EQ(t.standardError(), "");
        EXPECT_TRUE(modesRestored(t));
    }
}

TEST(ViewerStreams, AnUnknownTerminalTypeIsShownWithTheBuiltInDescriptionAndSaysSoAfterwards) {
    for (const char* term : {"no-such-terminal-type", "xterm-kitty"}) {
        SCOPED_TRACE(term);
        TerminalOptions options = viewerTerminal(shippedViewer);
        options.term = term;
        Terminal t(options);
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        // Checked while the viewer is still running; the same stream must hold the message once it
        // has ended.
        EXPECT_EQ(t.standardError(), "") << "nothing is said while the document is shown";
        EXPECT_TRUE(pressDownAndSeeIt(t)) << t.screenText();
        t.press(Key::escape);
        ASSERT_EQ(t.waitExit(), 0) << t.standardError();
        const std::string& message = t.standardError();
        EXPECT_TRUE(message.starts_with("selfdoc: no terminal description for \"" + std::string(term) + "\""))
            << message;
        EXPECT_NE(message.find("xterm-compatible"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_TRUE(modesRestored(t));
    }
}

TEST(ViewerStreams, AHostileOrHugeTerminalTypeReachesTheTerminalWithoutControlsInOneShortLine) {
    // The first name holds an escape sequence that xterm-like terminals take as a new window
    // title; the second tests length alone.
    for (const std::string& term : {std::string("x\x1b]0;pwn\x07"), std::string(100000, 'x')}) {
        // Cut short so that a failure does not print all 100000 characters.
        SCOPED_TRACE(term.substr(0, 20));
        TerminalOptions options = viewerTerminal(shippedViewer);
        options.term = term;
        Terminal t(options);
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        t.press(Key::escape);
        ASSERT_EQ(t.waitExit(), 0) << t.standardError();
        const std::string& message = t.standardError();
        // On an empty message find gives npos and size() - 1 wraps round to the same value, so the
        // one-line check would pass without this.
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        // Far below the 100000 characters of the long name, so the message can hold only part of
        // it.
        EXPECT_LT(message.size(), 400u) << message;
        // Stops before the last byte, the newline that ends the line. Writing k + 1 keeps the
        // unsigned size from wrapping below zero.
        for (size_t k = 0; k + 1 < message.size(); ++k) {
            const auto b = static_cast<unsigned char>(message[k]);
            // Bytes 80h to 9Fh are refused too, since some terminals obey them as controls. This
            // looks at single bytes, so a UTF-8 character such as a long dash, E2h 80h 94h, would
            // fail as well.
            EXPECT_FALSE(b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F)) << "control byte at " << k << ": " << message;
        }
    }
}

}  // namespace
}  // namespace selfdoc::e2e
