// The Windows viewer's data space in a PE section of its own: the section table of the built
// viewers, read here on its own terms, against where the pack tool finds the space.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/image_format.h"
#include "pack/targets/viewer_binary.h"
#include "platform/windows/test/wine_run.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

using Bytes = std::vector<uint8_t>;

struct Section {
    std::string name;
    uint32_t virtualSize, virtualAddress, rawSize, rawAt, characteristics;
};

constexpr uint32_t initialisedData = 0x40, executable = 0x20000000, writable = 0x80000000;

uint32_t word(const Bytes& file, size_t at, int bytes) {
    uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k) value = value << 8 | file.at(at + size_t(k));
    return value;
}

std::vector<Section> sectionTable(const Bytes& file) {
    const size_t pe = word(file, 0x3C, 4);
    const size_t count = word(file, pe + 6, 2), optionalSize = word(file, pe + 20, 2);
    std::vector<Section> sections;
    for (size_t k = 0, at = pe + 24 + optionalSize; k < count; ++k, at += 40) {
        std::string name(reinterpret_cast<const char*>(&file.at(at)), 8);
        name.resize(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
        sections.push_back({name, word(file, at + 8, 4), word(file, at + 12, 4), word(file, at + 16, 4),
                            word(file, at + 20, 4), word(file, at + 36, 4)});
    }
    return sections;
}

bool overlap(uint32_t aStart, uint32_t aSize, uint32_t bStart, uint32_t bSize) {
    return aStart < bStart + bSize && bStart < aStart + aSize;
}

// The section the space's marker lies in begins with the space and ends with it, in the file
// and in memory, is read-only data, and no other section reaches into it.
void expectSpaceInItsOwnSection(const Bytes& file) {
    const Result<size_t> space = findDataSpace(file);
    ASSERT_TRUE(space) << space.error().message;
    const std::vector<Section> sections = sectionTable(file);
    const Section* own = nullptr;
    for (const Section& section : sections)
        if (*space >= section.rawAt && *space < section.rawAt + section.rawSize) own = &section;
    ASSERT_NE(own, nullptr) << "the marker at " << *space << " lies in no section";
    EXPECT_EQ(own->name, ".selfdoc");
    EXPECT_EQ(own->rawAt, *space) << "the section begins with the space";
    EXPECT_EQ(own->rawSize, dataSpaceSize) << "nothing else is in the file's part of it";
    EXPECT_EQ(own->virtualSize, dataSpaceSize) << "nothing else is in memory's part of it";
    EXPECT_EQ(own->characteristics & (initialisedData | executable | writable), initialisedData);
    for (const Section& other : sections) {
        if (&other == own) continue;
        EXPECT_FALSE(overlap(other.rawAt, other.rawSize, own->rawAt, own->rawSize)) << other.name << " in the file";
        EXPECT_FALSE(overlap(other.virtualAddress, other.virtualSize, own->virtualAddress, own->virtualSize))
            << other.name << " in memory";
    }
}

Bytes fileBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(file), {}};
}

TEST(WindowsSections, TheDataSpaceHasASectionOfItsOwn) {
    ASSERT_EQ(windowsStubMissing(), "");
    for (const char* path : {SELFDOC_WINDOWS_STUB, SELFDOC_WINDOWS_VIEWER}) {
        SCOPED_TRACE(path);
        const Bytes file = fileBytes(path);
        ASSERT_FALSE(file.empty());
        expectSpaceInItsOwnSection(file);
    }
    SCOPED_TRACE("packed here");
    expectSpaceInItsOwnSection(windowsViewerFor(packedSpace("one\ntwo\n", "Title")));
}

}  // namespace
}  // namespace selfdoc::test
