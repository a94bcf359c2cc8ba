// The words the status row gives for a failed write on DOS, the codes without words included.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/failure_words.h"

namespace selfdoc::dos {
namespace {

TEST(DosFailureWords, NamesEveryCodeAndNumbersTheOthers) {
    const struct {
        uint8_t code;
        const char* words;
    } cases[] = {
        {0x02, "file not found"},
        {0x05, "access denied"},
        {diskFull, "disk full"},
        {directoryFull, "directory full"},
        {runningViewer, "the running viewer"},
        {wildcards, "wildcards in the name"},
        {0x00, "DOS error 00h"},
        {0x09, "DOS error 09h"},
        {0x0A, "DOS error 0Ah"},
        {0x3F, "DOS error 3Fh"},
        {0xFF, "DOS error FFh"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(failureWords(c.code)), c.words) << int(c.code);
}

}  // namespace
}  // namespace selfdoc::dos
