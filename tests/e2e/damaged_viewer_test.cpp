// A viewer whose document image was damaged after packing: refused before anything is drawn.
#include <gtest/gtest.h>

#include <string>

#include "document/image_format.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// Flips one bit in the line table of the shipped viewer and runs the result in a terminal,
// expecting exit status 1, an error that begins with the file's name, no terminal output and the
// same terminal modes as before. The table is located through the lengths stored in the data
// space. Every case starts again from the shipped bytes, so the damages never add up.
struct Damage {
    const char* name;
    int tableEntry;  // the line table entry whose byte is flipped; -1 for the last
    int byte;        // 0 low, 1 high
};

TEST(DamagedViewer, IsRefusedWithAMessageAndStatusOne) {
    const std::string shipped = readFile(shippedViewer);
    const auto space = findDataSpace(shipped);
    ASSERT_TRUE(space) << "no single data space marker in " << shippedViewer;
    const auto byteAt = [&](size_t address) { return uint8_t(shipped[*space + address]); };
    const size_t textLength = byteAt(textLengthAddress) | byteAt(textLengthAddress + 1) << 8;
    const size_t lineCount = byteAt(lineCountAddress) | byteAt(lineCountAddress + 1) << 8;
    // The table begins right after the text, so a misread length would put the flip somewhere
    // else; the manual's size is an independent check on it.
    ASSERT_EQ(textLength, readFile(sourceFile("content/manual.txt")).size());
    const size_t table = *space + textAddress + textLength;

    const Damage damages[] = {
        {"first entry", 0, 1},
        {"an entry inside a line", 5, 0},
        {"last entry", -1, 0},
    };
    TemporaryFolder folder;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::string damaged = shipped;
        const size_t entry = d.tableEntry >= 0 ? size_t(d.tableEntry) : lineCount - 1;
        // An entry takes two bytes, so entry 5, byte 0 lies at table + 10 and its value changes by
        // 1; a flip in byte 1 changes the value by 256.
        damaged[table + 2 * entry + size_t(d.byte)] ^= 0x01;
        const std::string path = folder.file("damaged");
        ASSERT_TRUE(writeFile(path, damaged, true));

        Terminal t(viewerTerminal(path));
        ASSERT_TRUE(t.started()) << t.startError();
        ASSERT_EQ(t.waitExit(), 1) << t.screenText() << t.standardError();
        EXPECT_TRUE(t.standardError().starts_with("damaged: ")) << "named by its file: " << t.standardError();
        EXPECT_EQ(t.totalBytes(), 0u) << "drawn:\n" << t.screenText();
        EXPECT_TRUE(sameModes(t.modesBefore(), t.modesAfter().value()));
    }
}

}  // namespace
}  // namespace selfdoc::e2e
