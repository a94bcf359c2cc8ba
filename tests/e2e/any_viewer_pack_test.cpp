// What the pack tool makes and reads of a viewer for every machine: the header DOS, Windows and
// every shell accept, the manual's size, --info, --extract and --check, and what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pack/targets/any_header.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

uint32_t word(const std::array<uint8_t, anyHeaderLength>& header, size_t at, size_t bytes = 2) {
    uint32_t value = 0;
    for (size_t k = 0; k < bytes; ++k) value |= uint32_t(header[at + k]) << (8 * k);
    return value;
}

// What the shells ask of a file they run as a script: dash, no control byte in its first line;
// bash, no NUL before the first newline; zsh, a $ and then a newline before the first NUL. And
// the quoted string opened by MZ=' must close at 40h and nowhere before.
::testing::AssertionResult shellsAccept(const std::array<uint8_t, anyHeaderLength>& header) {
    const std::string bytes(header.begin(), header.end());
    const size_t firstLineEnd = bytes.find('\n'), firstNul = bytes.find('\0');
    for (size_t k = 0; k < firstLineEnd; ++k)
        if (uint8_t(bytes[k]) < 0x20) return ::testing::AssertionFailure() << "a control byte in the first line at " << k;
    if (firstNul < firstLineEnd) return ::testing::AssertionFailure() << "a NUL before the first newline";
    const size_t dollar = bytes.find('$');
    if (dollar > firstNul || bytes.find('\n', dollar) > firstNul)
        return ::testing::AssertionFailure() << "no $ and newline before the first NUL";
    if (bytes.substr(0, 4) != "MZ='" || bytes.find('\'', 4) != 0x40 || bytes.substr(0x40) != "'\n")
        return ::testing::AssertionFailure() << "the quoted string does not run from 3 to 40h";
    return ::testing::AssertionSuccess();
}

TEST(AnyViewerHeader, IsAnMzHeaderEveryShellReadsAsOneAssignment) {
    const struct {
        AnyHeaderFields fields;
        bool made;
    } cases[] = {
        {{0, 0, 0x5095, 0xAA0}, true},
        {{1, 0x0FFF, 0xFFFC, 0x998}, true},
        {{0, 0x0A, 0x1234, 0x800}, true},
        {{0, 0x0B, 0x1234, 0x800}, true},    // one paragraph above the least: 100h more asked
        {{0, 0, 0x2712, 0x800}, false},      // a quote in the relocation table's offset
        {{0, 0, 0x1234, 0x2708}, false},     // and in the PE header's
        {{0x26, 0, 0x1234, 0x800}, false},   // a page count whose high byte is a quote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fields.pagesAbove) + " " + std::to_string(c.fields.extraParagraphs) + " " +
                     std::to_string(c.fields.relocationsAt) + " " + std::to_string(c.fields.peHeaderAt));
        const auto header = anyHeader(c.fields);
        ASSERT_EQ(header.has_value(), c.made);
        if (!header) continue;
        EXPECT_TRUE(std::string(header->begin(), header->end()).starts_with(anyHeaderLead));
        EXPECT_TRUE(shellsAccept(*header));
        EXPECT_EQ(word(*header, 0x04), 0x10A + 0x100 * c.fields.pagesAbove) << "pages";
        EXPECT_EQ(anyLoadedBytes(c.fields.pagesAbove), word(*header, 0x04) * 512u);
        EXPECT_EQ(word(*header, 0x06), anyRelocationCount);
        EXPECT_EQ(word(*header, 0x08) * 16, anyDosHeaderBytes) << "header paragraphs";
        EXPECT_GE(word(*header, 0x0A), c.fields.extraParagraphs) << "least memory";
        EXPECT_LT(word(*header, 0x0A), c.fields.extraParagraphs + 0x100 + 0x0A);
        EXPECT_EQ(word(*header, 0x0C), word(*header, 0x0A)) << "most memory";
        EXPECT_EQ(word(*header, 0x14), 0x100u) << "IP";
        EXPECT_EQ(word(*header, 0x16), 0xFFF0u) << "CS, the PSP's segment";
        EXPECT_EQ(word(*header, 0x18), c.fields.relocationsAt);
        EXPECT_EQ(word(*header, 0x3C, 4), c.fields.peHeaderAt);
    }
    // Every relocation adds the load segment to the PSP's word at 5Ch: 5Ch, FFF0h.
    const std::vector<uint8_t> table = anyRelocationTable();
    ASSERT_EQ(table.size(), 4u * anyRelocationCount);
    for (size_t at = 0; at < table.size(); at += 4)
        ASSERT_EQ(std::vector<uint8_t>(table.begin() + long(at), table.begin() + long(at) + 4),
                  (std::vector<uint8_t>{0x5C, 0x00, 0xF0, 0xFF}));
}

RunResult pack(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{packTool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runWithoutTerminal(command);
}

TEST(AnyViewerPacking, TheManualFitsIn200KbAndReadsBackAsTheUnixViewersDoes) {
    ASSERT_EQ(anyStubsMissing(), "");
    TemporaryFolder folder;
    const std::string manual = SELFDOC_SOURCE_DIR "/content/manual.txt";
    const std::string any = folder.file("NOTES.EXE"), unix = folder.file("notes");
    const RunResult packed = pack({"--target", "any", "-t", "The manual", "-o", any, manual});
    ASSERT_EQ(packed.status, 0) << packed.standardError;
    EXPECT_EQ(packed.standardOutput,
              "NOTES.EXE: one viewer for DOS, Windows and Linux (x86-64, aarch64): name it NOTES.EXE for DOS and "
              "Windows; on Linux run ./NOTES.EXE, or sh NOTES.EXE where the folder lets no program run or MZ files "
              "go to wine\n");
    ASSERT_EQ(pack({"-t", "The manual", "-o", unix, manual}).status, 0);
    EXPECT_LE(readFile(any).size(), 200000u);
    for (const char* mode : {"--info", "--extract"}) {
        SCOPED_TRACE(mode);
        const RunResult fromAny = pack({mode, any}), fromUnix = pack({mode, unix});
        EXPECT_EQ(fromAny.status, 0) << fromAny.standardError;
        EXPECT_EQ(fromAny.standardOutput, fromUnix.standardOutput);
    }
}

TEST(AnyViewerPacking, ChecksAgainstTheDosLimitAndRefusesWhatDoesNotFit) {
    ASSERT_EQ(anyStubsMissing(), "");
    TemporaryFolder folder;
    // One line of 62,214 bytes and its CR LF: with the line table, one byte more than fits.
    const std::string tooLarge = folder.file("large.txt"), fits = folder.file("fits.txt");
    ASSERT_TRUE(writeFile(tooLarge, std::string(62214, 'x') + "\r\n"));
    ASSERT_TRUE(writeFile(fits, std::string(62213, 'x') + "\r\n"));
    const RunResult checked = pack({"--check", "--target", "any", tooLarge}), plain = pack({"--check", tooLarge});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.standardOutput, plain.standardOutput);
    EXPECT_NE(checked.standardOutput.find("62219"), std::string::npos) << checked.standardOutput;
    EXPECT_EQ(pack({"--target", "any", "-o", folder.file("large"), tooLarge}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("large")));
    // The largest document: the DOS program is then too far in for the relocation table, which
    // goes into the header area.
    const RunResult largest = pack({"--target", "any", "-o", folder.file("largest"), fits});
    ASSERT_EQ(largest.status, 0) << largest.standardError;
    EXPECT_EQ(pack({"--extract", folder.file("largest")}).standardOutput, std::string(62213, 'x') + "\r\n");
    const RunResult shown = runWithoutTerminal({"sh", folder.file("largest"), "--raw"});
    EXPECT_EQ(shown.standardOutput, std::string(62213, 'x') + "\r\n") << shown.standardError;

    const RunResult withViewer = pack({"--target", "any", "--viewer", stubViewer, "-o", folder.file("v"), fits});
    EXPECT_EQ(withViewer.status, 2);
    EXPECT_NE(withViewer.standardError.find("--viewer names one viewer"), std::string::npos) << withViewer.standardError;
}

}  // namespace
}  // namespace selfdoc::e2e
