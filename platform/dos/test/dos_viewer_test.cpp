// The DOS viewer's document image: how much one segment carries, what the pack tool refuses, and
// what the program does with the largest document, with no document and with a damaged one.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/carried_space.h"
#include "document/image_format.h"
#include "pack/image/image_builder.h"
#include "pack/targets/dos_target.h"
#include "platform/dos/test/two_targets.h"
#include "tests/support/shipped_manual.h"

namespace selfdoc::test {
namespace {

// Lines of up to 76 characters whose bytes plus two per line come to exactly `size`.
std::string documentOfSize(size_t size) {
    std::string text;
    size_t left = size;
    for (int line = 1; left >= 4; ++line) {
        size_t content = std::min<size_t>(76, left - 4);
        // A rest below four bytes would be no line: this one takes four fewer.
        if (const size_t rest = left - content - 4; rest > 0 && rest < 4) content -= 4;
        std::string row = "line " + std::to_string(line) + " ";
        row.resize(content, char('a' + line % 26));
        text += row.substr(0, content) + "\r\n";
        left -= content + 4;
    }
    return text;
}

size_t cost(const std::string& text) {
    size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return text.size() + 2 * lines;
}

Result<std::vector<uint8_t>> dosViewerOf(const std::string& text) {
    return packDosViewer(dosStub(), packedSpace(text));
}

// What keeps a result from holding its value; empty when it holds it.
template <typename T>
std::string errorOf(const Result<T>& result) {
    return result ? std::string() : result.error().message;
}

bool screenShows(const VideoBuffer& screen, const std::string& words) {
    for (int row = 0; row < screenRows; ++row)
        if (rowText(screen, row).find(words) != std::string::npos) return true;
    return false;
}

// Lines of 80 bytes and a shorter last one, `size` bytes in all (at least 2).
std::string documentOfBytes(size_t size) {
    std::string text;
    while (size - text.size() > 81) text += std::string(78, char('a' + text.size() / 80 % 26)) + "\r\n";
    return text + std::string(size - text.size() - 2, 'z') + "\r\n";
}

// Bytes of a viewer packed with `text`, headers aside: the line table is not carried.
size_t programSize(const std::string& text) {
    return findDosLayout(dosStub())->spaceOffset + carriedOffsetOf(textAddress) + text.size();
}

// The largest document the data space takes packs for DOS: a .COM program while it fits one,
// from one byte more an MZ program whose header gives it the memory of its data segment.
TEST(DosImage, CarriesEveryDocumentTheDataSpaceTakes) {
    const size_t largest = dosTextCapacity();
    ASSERT_EQ(cost(documentOfSize(largest)), largest);
    EXPECT_THROW(packedSpace(documentOfSize(largest + 1)), std::runtime_error) << "the data space takes more";
    constexpr size_t largestCom = 0x10000 - 0x100 - 2;
    const size_t comRoom = largestCom - programSize("");
    const struct {
        std::string text;
        bool exe;
    } cases[] = {
        {documentOfBytes(8), false},
        {documentOfBytes(comRoom), false},
        {documentOfBytes(comRoom + 1), true},
        {documentOfSize(largest), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " bytes of text");
        const Result<std::vector<uint8_t>> program = dosViewerOf(c.text);
        ASSERT_EQ(errorOf(program), "");
        EXPECT_EQ(isDosExe(*program), c.exe);
        EXPECT_EQ(extractText(*dosCarriedSpace(*program)), c.text);
        if (!c.exe) {
            EXPECT_EQ(program->size(), programSize(c.text));
            continue;
        }
        const std::vector<uint8_t>& exe = *program;
        const auto word = [&exe](size_t at) { return size_t(exe[at] | exe[at + 1] << 8); };
        EXPECT_EQ(exe.size(), 32 + programSize(c.text));
        EXPECT_EQ((word(4) - 1) * 512 + (word(2) == 0 ? 512 : word(2)), exe.size()) << "pages and last page";
        EXPECT_EQ(word(6), 0u) << "relocations";
        const size_t moduleParagraphs = (exe.size() - 32 + 15) / 16;
        const size_t dataSegmentEnd = (0x100 + findDosLayout(exe)->spaceOffset) / 16 + 0x1000;
        EXPECT_EQ(0x10 + moduleParagraphs + word(10), dataSegmentEnd) << "memory past the load module";
    }
}

TEST(DosImage, RepackingReplacesTheDocumentAndItReadsBack) {
    const Result<std::vector<uint8_t>> first = dosViewerOf(documentOfSize(30000));
    ASSERT_EQ(errorOf(first), "");
    const Result<std::vector<uint8_t>> second = packDosViewer(*first, packedSpace("short\r\n"));
    ASSERT_EQ(errorOf(second), "");
    EXPECT_EQ(*second, *dosViewerOf("short\r\n"));
    const Result<std::vector<uint8_t>> carried = dosCarriedSpace(*second);
    ASSERT_EQ(errorOf(carried), "");
    EXPECT_EQ(extractText(*carried), "short\r\n");
}

TEST(DosImage, RefusesWhatIsNoDosViewer) {
    std::string error = errorOf(packDosViewer({0xC3, 0x90, 0x90}, packedSpace("text\n")));
    EXPECT_NE(error.find("not a selfdoc DOS viewer"), std::string::npos) << error;
    std::vector<uint8_t> unixLike(1000, 0x90);
    const std::vector<uint8_t> space = packedSpace("text\n");
    unixLike.insert(unixLike.end(), space.begin(), space.end());
    error = errorOf(packDosViewer(unixLike, space));
    EXPECT_NE(error.find("more than a .COM program can hold"), std::string::npos) << error;
    // Another system's MZ program that carries a data space is not taken for one of these.
    std::vector<uint8_t> foreignMz(0x40, 0);
    foreignMz[0] = 'M';
    foreignMz[1] = 'Z';
    foreignMz[8] = 4;
    foreignMz.insert(foreignMz.end(), space.begin(), space.end());
    error = errorOf(packDosViewer(foreignMz, space));
    EXPECT_NE(error.find("more than a .COM program can hold"), std::string::npos) << error;
    std::vector<uint8_t> cut = dosStub();
    cut.resize(findDosLayout(cut)->spaceOffset + 100);
    error = errorOf(packDosViewer(cut, packedSpace("text\n")));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

// The largest document, an MZ program, on every machine: its last line is the data segment's last bytes.
TEST(DosViewer, ShowsTheLargestDocumentToItsLastLine) {
    const std::string largest = documentOfSize(dosTextCapacity());
    const std::string lastLine = largest.substr(largest.rfind('\n', largest.size() - 2) + 1);
    for (const char* machine : dosMachines) {
        SCOPED_TRACE(machine);
        TwoTargets targets(largest, "The largest document", machine);
        ASSERT_EQ(targets.run({keys::end, keys::up, keys::down, keys::pageUp, keys::home, keys::end}), "")
            << "run folder kept: " << targets.dos.folder();
        EXPECT_EQ(rowText(targets.dosLastScreen().cells, 23).substr(0, lastLine.size() - 2),
                  lastLine.substr(0, lastLine.size() - 2));
    }
}

// Images the program must refuse before drawing: exit status 1 and its one refusal on the screen.
TEST(DosViewer, RefusesAnImageItCannotShow) {
    if (const std::string missing = dosBoxMissing(); !missing.empty()) FAIL() << missing;
    const Result<std::vector<uint8_t>> packed = dosViewerOf("text\r\n");
    ASSERT_EQ(errorOf(packed), "");
    std::vector<uint8_t> pastTheSegment = *packed;
    const size_t tableWord = findDosLayout(pastTheSegment)->spaceOffset + carriedOffsetOf(tableAddressAddress);
    pastTheSegment[tableWord] = 0xFE;
    pastTheSegment[tableWord + 1] = 0xFF;

    const struct {
        const char* what;
        std::vector<uint8_t> program;
    } cases[] = {
        {"the stub, with no document", dosStub()},
        {"a line table past the end of the data space", pastTheSegment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DosBoxRun dos;
        const DosRunResult result = dos.run(c.program, {});
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_TRUE(result.waits.empty());
        EXPECT_TRUE(screenShows(result.final.cells, "selfdoc: no document this viewer can show"));
        if (HasFailure()) dos.keep();
    }
}

// DOS loads a .COM program into less than 64 KB when there is no more; the program must then
// refuse rather than put its variables and stack past the memory it was given.
TEST(DosViewer, RefusesToRunInLessThanItsSegment) {
    if (const std::string missing = dosBoxMissing(); !missing.empty()) FAIL() << missing;
    const Result<std::vector<uint8_t>> program = dosViewerOf("some text\r\n");
    ASSERT_EQ(errorOf(program), "");
    const struct {
        int heldKilobytes;  // of the emulated machine's 640 KB, about 590 free to programs
        bool runs;
    } cases[] = {{480, true}, {580, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.heldKilobytes) + " KB held");
        DosBoxRun dos;
        dos.holdMemory(c.heldKilobytes);
        const DosRunResult result = dos.run(*program, {});
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.waits.empty(), !c.runs);
        EXPECT_EQ(result.exitStatus, c.runs ? 0 : 1);
        EXPECT_EQ(screenShows(result.final.cells, "selfdoc: not enough memory"), !c.runs);
        if (HasFailure()) dos.keep();
    }
}

// A T that DOS refuses returns to the text and says why on the status row, in white on red;
// a drive that is not there fails the call rather than asking "Abort, Retry, Fail?".
TEST(DosViewer, AFailedWriteSaysWhyOnTheStatusRow) {
    if (const std::string missing = dosBoxMissing(); !missing.empty()) FAIL() << missing;
    const Result<std::vector<uint8_t>> program = dosViewerOf("some text\r\n");
    ASSERT_EQ(errorOf(program), "");
    const struct {
        const char* what;
        const char* name;
        const char* notice;
    } cases[] = {
        {"a drive that is not there", "Q:\\OUT.TXT", "Not written: Q:\\OUT.TXT: path not found"},
        {"the name of a directory", "SUB", "Not written: SUB: a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DosBoxRun dos;
        std::filesystem::create_directory(dos.folder() / "SUB");
        std::vector<Key> script{keys::typed('t')};
        for (const Key key : keys::typing(c.name)) script.push_back(key);
        script.push_back(keys::enter);
        const DosRunResult result = dos.run(*program, script);
        ASSERT_EQ(result.error, "");
        ASSERT_FALSE(result.waits.empty());
        const VideoBuffer& after = result.waits.back().cells;
        EXPECT_EQ(rowText(after, 24), c.notice + std::string(80 - std::string(c.notice).size(), ' '));
        EXPECT_EQ(uniformAttribute(after, 24, 24), 0x4F);
        EXPECT_EQ(rowText(after, 1).substr(0, 9), "some text");
        if (HasFailure()) dos.keep();
    }
}

}  // namespace
}  // namespace selfdoc::test
