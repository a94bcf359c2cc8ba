// The Windows viewer's command line under wine, beside the Unix viewer carrying the same
// document: the same answers and the same text where standard output is a file or a pipe,
// with Windows line ends (CR LF), and --raw byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/windows/test/wine_run.h"
#include "tests/support/document_text.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/terminal_harness.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

using e2e::RunResult;

// Every kind of markup, a code page 437 letter and a control byte's glyph.
constexpr std::string_view markedUpText =
    "~1Ecolour~07 and ~~ a tilde, ~#1a marker, ~5x a lone digit, ~g as it is\r\n"
    "caf\x82 \x01 ~#\r\n"
    "\r\n";

// Text as the Windows viewer ends its lines: each LF after a CR.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

// The two viewers of one document, each named notes.exe in a folder of its own, run with no
// console or terminal: standard output a file, or with `piped` a pipe into cat.
class BothViewers : public testing::Test {
protected:
    void carry(std::string_view text) {
        ASSERT_EQ(windowsStubMissing(), "");
        ASSERT_EQ(wineMissing(), "");
        const std::vector<uint8_t> space = packedSpace(text, "Notes");
        std::filesystem::create_directories(folder_.path() / "windows");
        std::filesystem::create_directories(folder_.path() / "unix");
        const std::vector<uint8_t> windows = windowsViewerFor(space), unix = unixViewerFor(space);
        writeContent(windowsViewer(), std::string(windows.begin(), windows.end()));
        writeContent(unixViewer(), std::string(unix.begin(), unix.end()));
        ASSERT_EQ(chmod(unixViewer().c_str(), 0755), 0);
    }

    RunResult runWindows(const std::vector<std::string>& arguments, bool piped = false) const {
        return run(wineCommand(windowsViewer().string(), arguments), piped);
    }
    RunResult runUnix(const std::vector<std::string>& arguments, bool piped = false) const {
        std::vector<std::string> command{"env", "LC_ALL=C.UTF-8", unixViewer().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run(command, piped);
    }

    // The Windows viewer run from its folder by the command interpreter, as `typed` there.
    RunResult runTypedInCmd(const std::string& typed) const {
        std::vector<std::string> command{"sh", "-c", "cd \"$0\" && exec \"$@\"", windowsViewer().parent_path().string()};
        const std::vector<std::string> wine = wineCommand("cmd", {"/c", typed});
        command.insert(command.end(), wine.begin(), wine.end());
        return e2e::runWithoutTerminal(command, e2e::Milliseconds{60000});
    }

private:
    std::filesystem::path windowsViewer() const { return folder_.path() / "windows" / "notes.exe"; }
    std::filesystem::path unixViewer() const { return folder_.path() / "unix" / "notes.exe"; }

    static RunResult run(std::vector<std::string> command, bool piped) {
        if (piped) command.insert(command.begin(), {"bash", "-c", "set -o pipefail; \"$@\" | cat", "bash"});
        return e2e::runWithoutTerminal(command, e2e::Milliseconds{60000});
    }

    ScratchDirectory folder_;
};

TEST_F(BothViewers, AnswerTheSameCommandLines) {
    ASSERT_NO_FATAL_FAILURE(carry("x\r\n"));
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--raw", "--help", "x"}, 0},
        {{"--version"}, 0},
        {{"--bogus"}, 2},
        {{"--"}, 2},
        {{"-"}, 2},
        {{"notes.txt"}, 2},
        {{"--raw", "-"}, 2},
        {{"x", "--help"}, 2},
        {{""}, 2},
        {{"my notes.txt"}, 2},
        {{"say \"hi\""}, 2},
        {{"C:\\folder\\", "x"}, 2},
        {{"\\\\server\\share\\\"q\""}, 2},
        {{"caf\xC3\xA9.txt"}, 2},
        // Shown without controls, and cut short inside a character.
        {{"x\x1b]0;title\x07"}, 2},
        {{"x" + repeated("\xC3\xA9", 1500)}, 2},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += "[" + argument.substr(0, 40) + "]";
        SCOPED_TRACE(shown);
        const RunResult unix = runUnix(c.arguments), windows = runWindows(c.arguments);
        ASSERT_EQ(unix.status, c.status) << unix.standardError;
        EXPECT_EQ(windows.status, c.status) << windows.standardError;
        std::string expected = withCrLf(unix.standardOutput);
        // The help names the line ends the viewer writes.
        if (const size_t at = expected.find("lines ended by LF)"); at != std::string::npos)
            expected.replace(at, 18, "lines ended by CR LF)");
        EXPECT_EQ(windows.standardOutput, expected);
        EXPECT_EQ(windows.standardError, withCrLf(unix.standardError));
    }
    EXPECT_EQ(runWindows({"--bogus"}).standardError, "notes.exe: unknown option '--bogus' (try 'notes.exe --help')\r\n");
}

// Named as the command line names it, without the folder, the extension kept where it was typed.
TEST_F(BothViewers, TheWindowsViewerNamesItselfAsItWasRun) {
    ASSERT_NO_FATAL_FAILURE(carry("x\r\n"));
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {{"notes -x", "notes"}, {"NOTES.EXE -x", "NOTES.EXE"}, {".\\notes.exe -x", "notes.exe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const RunResult run = runTypedInCmd(c.typed);
        EXPECT_EQ(run.status, 2) << run.standardError;
        EXPECT_EQ(run.standardError, std::string(c.name) + ": unknown option '-x' (try '" + c.name + " --help')\r\n");
    }
}

TEST_F(BothViewers, WriteTheTextAsItReadsToAFileOrAPipeAndRawAsCarried) {
    // A long text of three-byte glyphs, past every buffer the output goes through.
    std::string text(markedUpText);
    for (int line = 0; line < 900; ++line) text += "\xB0\xB1\xB2\xDB ~1Eline~07 " + std::to_string(line) + " \xC9\xCD\xBB\r\n";
    ASSERT_NO_FATAL_FAILURE(carry(text));
    for (const bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "a pipe" : "a file");
        const RunResult unix = runUnix({}, piped), windows = runWindows({}, piped);
        ASSERT_EQ(unix.status, 0) << unix.standardError;
        ASSERT_TRUE(unix.standardOutput.starts_with("colour and ~ a tilde, a marker, 5x a lone digit, ~g as it is\n"
                                                    "caf\xC3\xA9 \xE2\x98\xBA \n\n\xE2\x96\x91"));
        EXPECT_EQ(windows.status, 0) << windows.standardError;
        EXPECT_TRUE(windows.standardOutput == withCrLf(unix.standardOutput))
            << windows.standardOutput.size() << " bytes against " << withCrLf(unix.standardOutput).size();
        EXPECT_EQ(windows.standardError, "");

        const RunResult raw = runWindows({"--raw"}, piped);
        EXPECT_EQ(raw.status, 0) << raw.standardError;
        EXPECT_TRUE(raw.standardOutput == text) << raw.standardOutput.size() << " bytes against " << text.size();
        EXPECT_TRUE(raw.standardOutput == runUnix({"--raw"}, piped).standardOutput);
    }
}

// On the console, --help is written there, and the viewer ends without taking the screen.
TEST(WineConsole, HelpIsWrittenOnTheConsole) {
    ASSERT_EQ(windowsStubMissing(), "");
    ASSERT_EQ(wineMissing(), "");
    WineRun wine;
    ASSERT_EQ(wine.start(windowsViewerFor(packedSpace("Text.\n")), {}, screenColumns, screenRows, {"--help"}), "");
    EXPECT_EQ(wine.awaitExit(20), 0) << wine.errors();
    EXPECT_TRUE(wine.awaitRow(0, "Usage: viewer.exe [--raw]", 5)) << wine.lastRow();
    EXPECT_TRUE(wine.awaitRow(3, "screen (colour codes and markers left out, lines ended by CR LF).", 5))
        << wine.lastRow();
}

}  // namespace
}  // namespace selfdoc::test
