// A T that fails on the real terminal: the view comes back with the reason on the status row.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/screen_checks.h"
#include "tests/support/terminal_harness.h"
#include "tests/e2e/test_documents.h"

namespace selfdoc::e2e {
namespace {

// Drives one packed viewer through two writes that must fail, each in a fresh terminal: T, a name,
// Enter, then the notice and the document's first line have to appear. After that, a key that is
// no command must leave the notice alone, and Down must bring the key list back.
TEST(WriteFailure, TheReasonShowsInWhiteOnRedUntilACommandRedrawsTheStatusRow) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "notes", "first line\r\nsecond line\r\n", "Notes");
    struct Case {
        const char* name;
        const char* notice;
    };
    const Case cases[] = {
        {"missing/out.txt", "Not written: missing/out.txt: No such file or directory"},
        {"LPT2", "Not written: LPT2: no printer (SELFDOC_LPT2 names none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOptions options = viewerTerminal(viewer);
        // The relative name is looked up in the temporary folder, where no folder called missing
        // has been made.
        options.workingDirectory = folder.path();
        options.environment.push_back({"SELFDOC_LPT2", ""});
        Terminal t(options);
        ASSERT_TRUE(t.started()) << t.startError();
        ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
        t.type("t");
        // The name is typed once the prompt is up; letters sent earlier could be taken as
        // commands.
        ASSERT_TRUE(t.waitForText(5, "  ENTER:")) << t.screenText();
        t.type(c.name);
        t.press(Key::enter);
        ASSERT_TRUE(t.waitForText(24, c.notice)) << t.screenText();
        EXPECT_TRUE(t.waitForText(1, "first line")) << t.screenText();
        const Cell notice = t.cell(24, 0);
        EXPECT_TRUE(notice.foreground.isPalette(15)) << notice.foreground.describe();
        EXPECT_TRUE(notice.background.isPalette(1)) << notice.background.describe();

        t.type("z");  // no command: the notice stays
        // The notice is already on screen, so without this wait the next check could pass before
        // the z was handled.
        ASSERT_TRUE(t.settle());
        EXPECT_TRUE(t.waitForText(24, c.notice)) << t.screenText();
        t.press(Key::down);
        EXPECT_TRUE(t.waitForText(24, "Esc=Quit,T=Print")) << t.screenText();
        t.press(Key::escape);
        EXPECT_EQ(t.waitExit(), 0) << t.standardError();
    }
}

}  // namespace
}  // namespace selfdoc::e2e
