// The document image: its fixed fields, the shipped manual's layout, and refusing damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "document/document_image.h"
#include "platform/shared/line_break_count.h"
#include "tests/support/shipped_manual.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

// Checks the fields of a packed document image and the problem validateImage reports when one of
// them is damaged. The tests pack a text with packedSpace, lay a DocumentImage over the bytes and
// read it back. Damage is written straight into the packed bytes, words low byte first, before the
// image that is judged is built over them. The last test repeats its faults with two ways of
// counting line breaks, which must give the same answers.
void putWord(std::vector<uint8_t>& space, size_t at, uint16_t value) {
    space[at] = uint8_t(value);
    space[at + 1] = uint8_t(value >> 8);
}

TEST(DocumentImage, ShippedManualHasTheLayoutOfTheOriginal) {
    const std::string manual = test::shippedManualText();
    const std::string title = test::shippedManualTitle();
    ASSERT_EQ(title.size(), 74u);
    const std::vector<uint8_t> space = test::packedSpace(manual, title);
    const DocumentImage image(space.data());
    const auto lines = int16_t(std::count(manual.begin(), manual.end(), '\n'));
    EXPECT_EQ(image.textLength(), manual.size());
    // The table has one entry more than there are lines: the last one marks the end of the text.
    EXPECT_EQ(image.lineCount(), lines + 1);
    EXPECT_EQ(image.tableAddress(), test::shippedManualTableAddress);
    // The end entry equals the table's own address, so the table follows the last text byte
    // without a gap.
    EXPECT_EQ(image.lineStart(lines), test::shippedManualTableAddress);
    // The manual's markup: colour codes, escaped tildes, and the bookmarks 0-9 once each, each at
    // the start of a line, where a jump shows the line from its first byte.
    std::string markers;
    // Each branch steps over a whole code, so the second tilde of an escaped pair is never taken
    // for the start of another code.
    for (size_t k = manual.find('~'); k != std::string::npos; k = manual.find('~', k)) {
        // Guards the reads of k + 1 and k + 2 below; the test stops here if a code is cut off by
        // the end of the text.
        ASSERT_LT(k + 2, manual.size());
        const char next = manual[k + 1];
        if (next == '~') {
            k += 2;
        } else if (next == '#') {
            EXPECT_TRUE(k == 0 || manual[k - 1] == '\n') << "a marker inside a line, at byte " << k;
            markers += manual[k + 2];
            k += 3;
        } else {
            EXPECT_TRUE(std::isxdigit(uint8_t(next)) && std::isxdigit(uint8_t(manual[k + 2])))
                << "a tilde that is no code, at byte " << k;
            k += 3;
        }
    }
    // Markers are collected in document order. Once sorted, a missing, doubled or foreign one
    // makes the string differ from the ten digits.
    std::sort(markers.begin(), markers.end());
    EXPECT_EQ(markers, "0123456789");
    // The 74 title bytes are centred in 80: three zeros before them, so the title covers 3 to 76,
    // and three after.
    for (uint8_t k : {0, 1, 2, 77, 78, 79}) EXPECT_EQ(image.titleByte(k), 0) << int(k);
    EXPECT_EQ(image.titleByte(3), uint8_t(title[0]));
    EXPECT_EQ(validateImage(image), ImageProblem::none);
}

TEST(DocumentImage, EmptyDocumentHasOnlyTheEndEntry) {
    const std::vector<uint8_t> space = test::packedSpace("");
    const DocumentImage image(space.data());
    EXPECT_EQ(image.lineCount(), 1);
    EXPECT_EQ(image.textLength(), 0);
    // With no lines, entry 0 is the first and the end entry at once, so it must satisfy the rules
    // for both.
    EXPECT_EQ(image.lineStart(0), textAddress);
    EXPECT_EQ(validateImage(image), ImageProblem::none);
}

TEST(DocumentImage, DamagedImagesAreRefused) {
    // "ab\r\ncd\r\n": lines at 0CF5h and 0CF9h, end 0CFDh, table at 0CFDh.
    const uint16_t table = textAddress + 8;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        ImageProblem problem;
    };
    const Case cases[] = {
        {"no format version", [](auto& s) { s[versionAddress] = 0; }, ImageProblem::noDocument},
        {"no lines at all", [](auto& s) { putWord(s, lineCountAddress, 0); }, ImageProblem::noDocument},
        {"negative line count", [](auto& s) { putWord(s, lineCountAddress, 0x8000); }, ImageProblem::badLineCount},
        {"text past the space", [](auto& s) { putWord(s, textLengthAddress, 0xF400); }, ImageProblem::textTooLong},
        {"table over the text", [](auto& s) { putWord(s, tableAddressAddress, textAddress + 2); },
         ImageProblem::tableOutsideSpace},
        {"table past the space", [](auto& s) { putWord(s, tableAddressAddress, 0xFFFE); },
         ImageProblem::tableOutsideSpace},
        {"first entry not the text", [&](auto& s) { putWord(s, table, textAddress + 1); }, ImageProblem::badFirstEntry},
        {"last entry not the end", [&](auto& s) { putWord(s, table + 4, textAddress + 6); }, ImageProblem::badLastEntry},
        {"entries backwards", [&](auto& s) { putWord(s, table + 2, textAddress + 1); }, ImageProblem::entriesOutOfOrder},
        {"line without CR LF", [&](auto& s) { s[textAddress + 2] = 'x'; }, ImageProblem::lineWithoutCrLf},
        {"stray LF inside a line", [&](auto& s) { s[textAddress] = '\n'; }, ImageProblem::strayLineBreak},
        {"entry in the middle of a line", [&](auto& s) { putWord(s, table + 2, textAddress + 3); },
         ImageProblem::lineWithoutCrLf},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> space = test::packedSpace("ab\r\ncd\r\n");
        // Shows that the image is accepted before the damage, so the problem found afterwards can
        // only come from the damage.
        ASSERT_EQ(validateImage(DocumentImage(space.data())), ImageProblem::none);
        c.damage(space);
        EXPECT_EQ(validateImage(DocumentImage(space.data())), c.problem) << c.name;
    }
}

TEST(DocumentImage, StrayLineBreaksAreFoundAnywhereInALongText) {
    // Lines of 16 bytes put a CR and an LF at the same place of every 16-byte block, the most
    // breaks any place counts; the short last line leaves a tail that no whole block covers.
    std::string text;
    for (int k = 0; k < 600; ++k) text += "fourteen bytes\r\n";
    text += "tail\r\n";
    struct Case {
        const char* name;
        size_t at;
        uint8_t byte;
    };
    const Case cases[] = {
        {"LF at the first byte", 0, LF},
        {"CR in the second block", 17, CR},
        {"LF past the first 4 KB", 4096 + 5, LF},
        {"CR in the last full block", 600 * 16 - 3, CR},
        {"LF in the tail", 600 * 16 + 1, LF},
    };
    const std::pair<const char*, LineBreakCount> counts[] = {{"byte by byte", lineBreaksIn},
                                                             {"by blocks", lineBreaksInBlocks}};
    for (const auto& [how, count] : counts) {
        // The temporary vector lives until the end of the full expression, long enough for
        // validateImage to read through the image's pointer.
        EXPECT_EQ(validateImage(DocumentImage(test::packedSpace(text).data()), count), ImageProblem::none) << how;
        for (const Case& c : cases) {
            std::vector<uint8_t> space = test::packedSpace(text);
            space[textAddress + c.at] = c.byte;
            EXPECT_EQ(validateImage(DocumentImage(space.data()), count), ImageProblem::strayLineBreak)
                << c.name << ", counted " << how;
        }
    }
}

}  // namespace
}  // namespace selfdoc
