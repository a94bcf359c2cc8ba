// The fuzzers' seeds and every input they found a fault with, replayed through their checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/image_check.h"
#include "fuzz/loop_check.h"
#include "fuzz/pack_check.h"
#include "fuzz/terminfo_check.h"

namespace selfdoc {
namespace {

namespace fs = std::filesystem;

// Replays stored input files through the check function of their fuzz target and expects no
// finding. A row of fuzzTargets ties a function to the name of its folders; inputsOf lists the
// files there, bytesOf loads one, and the two tests pass the bytes to the check. The corpus folder
// must hold at least one file, while the regressions folder may be empty or absent. A new target
// therefore needs a row and a seed.
struct FuzzTarget {
    const char* name;
    fuzz::Finding (*check)(const uint8_t*, size_t);
};

const FuzzTarget fuzzTargets[] = {
    {"image_fuzz", fuzz::checkImageInput},
    {"pack_fuzz", fuzz::checkPackInput},
    {"loop_fuzz", fuzz::checkLoopInput},
    {"terminfo_fuzz", fuzz::checkTerminfoInput},
};

// The files of fuzz/<kind>/<target>, in name order; none when the folder does not exist.
std::vector<fs::path> inputsOf(const char* kind, const char* target) {
    // Built from the source directory, so the tests find their inputs from any working directory.
    const fs::path folder = fs::path(SELFDOC_SOURCE_DIR) / "fuzz" / kind / target;
    std::vector<fs::path> files;
    // Has to come before the loop, since directory_iterator throws on a folder that does not
    // exist.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    // A directory is listed in no specified order; sorting makes failures appear in the same order
    // on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
    // Binary mode keeps CR LF and 1Ah bytes as they are on Windows, where text mode would change
    // the input.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, SeedsRunClean) {
    const std::vector<fs::path> seeds = inputsOf("corpus", GetParam().name);
    // Without this the loop would pass over an empty list having checked nothing.
    ASSERT_FALSE(seeds.empty()) << "no seeds in fuzz/corpus/" << GetParam().name;
    for (const fs::path& seed : seeds) {
        const std::vector<uint8_t> input = bytesOf(seed);
        const fuzz::Finding finding = GetParam().check(input.data(), input.size());
        // The message is built only on failure, which is when finding holds something to
        // dereference.
        EXPECT_FALSE(finding) << seed.filename() << ": " << *finding;
    }
}

TEST_P(FuzzReplay, FoundInputsStayFixed) {
    for (const fs::path& found : inputsOf("regressions", GetParam().name)) {
        const std::vector<uint8_t> input = bytesOf(found);
        const fuzz::Finding finding = GetParam().check(input.data(), input.size());
        EXPECT_FALSE(finding) << found.filename() << ": " << *finding;
    }
}

// Names the tests after their target instead of an index. GoogleTest accepts only letters, digits
// and underscores here, so target names must keep to these.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(fuzzTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace selfdoc
