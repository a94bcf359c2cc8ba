// The Windows viewer in a console window smaller than its screen, under wine.
#include <gtest/gtest.h>

#include "platform/windows/test/wine_run.h"
#include "tests/support/keys.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

TEST(WineWindow, TooSmallShowsTheNoticeAndLetsOnlyEscThrough) {
    ASSERT_EQ(windowsStubMissing(), "");
    ASSERT_EQ(wineMissing(), "");
    WineRun wine;
    ASSERT_EQ(wine.start(windowsViewerFor(packedSpace("Text.\n")), {}, 60, 20), "");
    ASSERT_TRUE(wine.awaitRow(0, "viewer.exe needs 80 x 25, this is 60 x 20", 20)) << wine.lastRow() << wine.errors();
    wine.send(keys::typed('t'));
    wine.send(keys::pageDown);
    wine.send(keys::esc);
    EXPECT_EQ(wine.awaitExit(10), 0) << "Esc ends the viewer; other keys are dropped";
}

}  // namespace
}  // namespace selfdoc::test
