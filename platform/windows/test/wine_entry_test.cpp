// The Windows viewer's entry under wine: a viewer without a document refuses to start, saying why in its own name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/windows/test/wine_run.h"

namespace selfdoc::test {
namespace {

TEST(WineEntry, TheStubWithoutADocumentSaysSoAndEnds) {
    ASSERT_EQ(windowsStubMissing(), "");
    ASSERT_EQ(wineMissing(), "");
    std::ifstream file(SELFDOC_WINDOWS_STUB, std::ios::binary);
    const std::vector<uint8_t> stub{std::istreambuf_iterator<char>(file), {}};
    WineRun wine;
    ASSERT_EQ(wine.start(stub), "");
    EXPECT_EQ(wine.awaitExit(20), 1);
    EXPECT_EQ(wine.errors(), "viewer.exe: this viewer carries no document (make one with selfdoc-pack)\r\n");
}

}  // namespace
}  // namespace selfdoc::test
