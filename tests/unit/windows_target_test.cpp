// The pack tool's Windows target: PE programs recognised, their checksum made right after packing,
// and the document read back out of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document_image.h"
#include "pack/targets/pe_image.h"
#include "pack/targets/targets.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t peHeaderAt = 0x80, checksumAt = peHeaderAt + 4 + 20 + 64;

// The headers of an x86-64 PE program, 0x200 bytes; the rest of a real one does not matter here.
Bytes peHeaders(uint16_t machine = 0x8664) {
    Bytes file(0x200);
    for (size_t k = 0x100; k < file.size(); ++k) file[k] = uint8_t(k * 7);
    file[0] = 'M';
    file[1] = 'Z';
    file[0x3C] = uint8_t(peHeaderAt);
    file[peHeaderAt] = 'P';
    file[peHeaderAt + 1] = 'E';
    file[peHeaderAt + 4] = uint8_t(machine);
    file[peHeaderAt + 5] = uint8_t(machine >> 8);
    return file;
}

// A Windows stub: the headers and an empty data space.
Bytes windowsStub() {
    Bytes file = peHeaders();
    const std::vector<uint8_t> space = test::packedSpace("");
    file.insert(file.end(), space.begin(), space.end());
    return file;
}

uint32_t checksumField(const Bytes& file) {
    return uint32_t(file[checksumAt] | file[checksumAt + 1] << 8 | file[checksumAt + 2] << 16 | file[checksumAt + 3] << 24);
}

TEST(PeChecksum, IsTheLoadersSumOfWordsPlusTheLength) {
    Bytes file = peHeaders();
    file[checksumAt] = 0x12;  // the old checksum is left out of the sum
    file[checksumAt + 3] = 0x78;
    ASSERT_EQ(peChecksumOffset(file), checksumAt);
    EXPECT_EQ(peChecksum(file, checksumAt), 0x6842u);
}

TEST(PeImage, TellsAnX64ProgramFromOthers) {
    EXPECT_TRUE(isPe64(peHeaders()));
    EXPECT_FALSE(isPe64(peHeaders(0x014C))) << "a 32-bit program";
    Bytes noPe = peHeaders();
    noPe[peHeaderAt] = 'N';
    EXPECT_FALSE(isPe64(noPe));
    Bytes pointsPastTheEnd = peHeaders();
    pointsPastTheEnd[0x3D] = 0x7F;
    EXPECT_FALSE(isPe64(pointsPastTheEnd));
    EXPECT_FALSE(isPe64(Bytes{'M', 'Z'}));
}

TEST(WindowsTarget, PacksWithTheChecksumRightAndReadsTheDocumentBack) {
    const ViewerTarget* target = findTarget("windows-x86_64");
    ASSERT_NE(target, nullptr);
    const Bytes stub = windowsStub();
    EXPECT_EQ(targetOf(stub), target);
    ASSERT_TRUE(target->usable(stub));

    const Result<Bytes> viewer = target->carry(stub, test::packedSpace("one\ntwo\n", "Title"));
    ASSERT_TRUE(viewer) << viewer.error().message;
    EXPECT_EQ(viewer->size(), stub.size());
    EXPECT_EQ(checksumField(*viewer), peChecksum(*viewer, checksumAt));
    EXPECT_NE(checksumField(*viewer), peChecksum(stub, checksumAt)) << "the document is part of the sum";

    EXPECT_EQ(targetOf(*viewer), target);
    const Result<Bytes> space = target->carried(*viewer);
    ASSERT_TRUE(space) << space.error().message;
    const DocumentImage image(space->data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.text()), image.textLength()), "one\r\ntwo\r\n");
}

TEST(WindowsTarget, RefusesWhatIsNoWindowsViewer) {
    const ViewerTarget* target = findTarget("windows-x86_64");
    ASSERT_NE(target, nullptr);
    const Status elf = target->usable(Bytes{0x7F, 'E', 'L', 'F', 0, 0, 0, 0});
    ASSERT_FALSE(elf);
    EXPECT_EQ(elf.error().message, "not a selfdoc Windows viewer: it is no x86-64 Windows program");
    EXPECT_FALSE(target->usable(peHeaders())) << "a program without a data space";
}

}  // namespace
}  // namespace selfdoc
