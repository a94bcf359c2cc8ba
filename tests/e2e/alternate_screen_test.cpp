// The viewer on the terminal's alternate screen: the wheel scrolls the document, the last view
// stays on the main screen after Esc, and every way out gives back the terminal's modes.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <string>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// Rows 0-23 cell by cell: glyph, colours and style.
std::string rowsAbovePrompt(const Terminal& t) {
    std::string cells;
    // Row 24 is left out because it differs by design: it is blank once the viewer has ended, and
    // the test checks that separately.
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell c = t.cell(row, column);
            cells += c.utf8() + c.foreground.describe() + "/" + c.background.describe() + (c.bold ? "b" : "") +
                     (c.reverse ? "r" : "") + ";";
        }
    return cells;
}

// The shipped viewer on a terminal of type term; the keyboard protocol is off unless a test asks
// for it.
TerminalOptions shippedOn(const std::string& term, bool keyboardProtocol = false) {
    TerminalOptions options = viewerTerminal(shippedViewer);
    options.term = term;
    options.keyboardProtocol = keyboardProtocol;
    return options;
}

// Runs once for each terminal type, with a new terminal each time, so no modes carry over.
TEST(AlternateScreen, TheWheelScrollsTheDocumentAndItsLastViewStaysAfterEsc) {
    for (const char* term : {"xterm-256color", "tmux-256color", "screen"}) {
        SCOPED_TRACE(term);
        Terminal t(shippedOn(term));
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        ASSERT_TRUE(t.alternateScreen());
        ASSERT_TRUE(t.alternateScroll());

        // From row 1, three steps down give row 4 and one step up gives row 3, so the view kept
        // after Esc is not simply the document's first screen.
        t.wheel(3);
        EXPECT_EQ(statusPosition(t), "Row=0004,Col=001") << t.screenText();
        t.wheel(-1);
        EXPECT_EQ(statusPosition(t), "Row=0003,Col=001") << t.screenText();
        // Taken before Esc, because the exit switches to the main screen, where the same cells
        // must then appear.
        const std::string lastView = rowsAbovePrompt(t);
        const std::string shown = t.screenText();

        const size_t quitBytes = t.press(Key::escape);
        ASSERT_EQ(t.waitExit(), 0) << t.standardError();
        EXPECT_FALSE(t.alternateScreen());
        EXPECT_FALSE(t.alternateScroll());
        // Compared inside EXPECT_TRUE so that a failure prints the two screens as text and not the
        // long cell strings.
        EXPECT_TRUE(rowsAbovePrompt(t) == lastView) << "last view:\n" << shown << "main screen:\n" << t.screenText();
        // The shell gets an empty bottom row in the terminal's own background, with the cursor at
        // its start, so the prompt does not take on the viewer's colours.
        EXPECT_EQ(t.rowText(24), std::string(80, ' '));
        for (int column = 0; column < 80; ++column)
            EXPECT_EQ(t.cell(24, column).background.kind, Colour::Kind::terminalDefault) << "column " << column;
        EXPECT_EQ(t.cursor(), (Position{24, 0}));
        // Recorded in the test report only; no limit is set on it.
        RecordProperty(std::string("quit_bytes_") + term, int(quitBytes));
    }
}

// Answers that come only as the viewer ends (a slow link, a quick Esc) are taken by the viewer
// before it gives the terminal back: none is echoed onto the shell's screen or left as typed text.
TEST(AlternateScreen, AnswersThatComeAsTheViewerEndsAreTakenAndNotLeftToTheShell) {
    TerminalOptions options = shippedOn("xterm-256color", true);
    options.defaultBackground = 0x000000;
    options.answersAfterAlternateScreen = true;
    // The terminal kept, in the shell's modes, a while after the viewer.
    options.command = {"sh", "-c", "\"$0\" || exit 9; sleep 0.5", shippedViewer};
    // The shell starts the viewer as $0 and then sleeps for half a second, which gives an answer
    // the viewer did not read time to be echoed.
    Terminal t(options);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    t.press(Key::escape);
    // This is the shell's status: 9 if the viewer failed, otherwise that of sleep.
    ASSERT_EQ(t.waitExit(), 0) << t.standardError();
    // A terminal echoes the escape character as ^[, so finding it would mean that an answer
    // reached the shell's screen.
    EXPECT_EQ(t.screenText().find("^["), std::string::npos) << t.screenText();
    EXPECT_EQ(t.keyboardFlags(false), 0);
}

// The terminal could answer the keyboard protocol here, so the silence checked below comes from
// the viewer's choice by terminal type.
TEST(AlternateScreen, WithoutOneTheWheelLeavesTheDocumentAndNothingIsAsked) {
    for (const char* term : {"linux", "vt100", "no-such-terminal-type"}) {
        SCOPED_TRACE(term);
        Terminal t(shippedOn(term, true));
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        // The wheel sends no bytes at all, so the position stays at row 1.
        EXPECT_EQ(t.wheel(3), 0u);
        EXPECT_EQ(statusPosition(t), "Row=0001,Col=001");
        // Searches all output since the start for the alternate scroll mode, OSC strings, the
        // keyboard flags query and the device attributes query.
        EXPECT_EQ(t.output().find("\x1B[?1007"), std::string::npos);
        EXPECT_EQ(t.output().find("\x1B]"), std::string::npos) << "an OSC the Linux console would print";
        EXPECT_EQ(t.output().find("\x1B[?u"), std::string::npos);
        EXPECT_EQ(t.output().find("\x1B[c"), std::string::npos);
        t.press(Key::escape);
        ASSERT_EQ(t.waitExit(), 0) << t.standardError();
        // Covers the whole run, not just the state at the end.
        EXPECT_FALSE(t.everAlternateScreen());
        EXPECT_EQ(t.keyboardFlags(false), 0);
    }
}

TEST(AlternateScreen, TheKeyboardProtocolIsTurnedOnOnceAnsweredAndEscQuits) {
    Terminal t(shippedOn("xterm-256color", true));
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    // The answer arrives some time after the first screen, so the flags are awaited and not read
    // once.
    ASSERT_TRUE(t.waitUntil([](const Terminal& s) { return s.keyboardFlags(true) == 1; }));
    EXPECT_EQ(t.keyboardFlags(false), 0);
    // Keys may be encoded differently once the protocol is on; an ordinary key and Esc must both
    // still work.
    t.press(Key::down);
    EXPECT_EQ(statusPosition(t), "Row=0002,Col=001");
    t.press(Key::escape);
    ASSERT_EQ(t.waitExit(), 0) << t.screenText() << t.standardError();
    EXPECT_EQ(t.keyboardFlags(true), 0);
    EXPECT_EQ(t.keyboardFlags(false), 0);
    EXPECT_FALSE(t.alternateScreen());
    EXPECT_TRUE(sameModes(t.modesBefore(), t.modesAfter().value()));
}

// Each signal ends the viewer without a key press, and the terminal must still get all its modes
// back.
TEST(AlternateScreen, EndingSignalsLeaveItAndTurnItsModesOff) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        Terminal t(shippedOn("xterm-256color", true));
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        // Waits until the protocol is on; a signal sent earlier would leave nothing to turn off,
        // and the later checks would prove little.
        ASSERT_TRUE(t.waitUntil([](const Terminal& s) { return s.keyboardFlags(true) == 1; }));
        ASSERT_EQ(kill(t.pid(), signal), 0);
        // Only that the viewer ends is required, not a particular status.
        ASSERT_TRUE(t.waitExit().has_value());
        EXPECT_FALSE(t.alternateScreen());
        EXPECT_FALSE(t.alternateScroll());
        EXPECT_EQ(t.keyboardFlags(true), 0);
        EXPECT_EQ(t.keyboardFlags(false), 0);
        EXPECT_TRUE(sameModes(t.modesBefore(), t.modesAfter().value()));
    }
}

}  // namespace
}  // namespace selfdoc::e2e
