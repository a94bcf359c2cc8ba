// The aarch64 viewer, run through qemu, beside the x86-64 one on the shared scenarios: the same
// screen, cell for cell, after every key.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/scenarios/scenario_checks.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/e2e/twin_terminals.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

struct Machine {
    Machine(const std::string& viewer, const std::vector<std::string>& emulator, const fs::path& folder) {
        fs::create_directories(folder);
        TerminalOptions options = viewerTerminal(viewer);
        options.command = emulator;
        options.command.push_back(viewer);
        options.workingDirectory = folder.string();
        t.emplace(options);
    }
    std::optional<Terminal> t;
};

class OnBothMachines : public testing::TestWithParam<Scenario> {};

TEST_P(OnBothMachines, TheAarch64ViewerShowsWhatTheX86ViewerShows) {
    ASSERT_STREQ(SELFDOC_BOTH_MACHINES_MISSING, "") << "cannot run the aarch64 viewer: install the missing";
    const Scenario& scenario = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    if (!typeable(scenario.keys)) GTEST_SKIP() << "a key a terminal cannot send";
    TemporaryFolder folder;
    const std::string x86 = packedViewer(folder, "x86", scenario.text, scenario.title, "linux-x86_64");
    const std::string arm = packedViewer(folder, "arm", scenario.text, scenario.title, "linux-aarch64");
    Machine native(x86, {}, fs::path(folder.file("x86-run")));
    Machine emulated(arm, {SELFDOC_AARCH64_EMULATOR}, fs::path(folder.file("arm-run")));
    EXPECT_EQ(playOnBoth(scenario.keys, *native.t, *emulated.t), "");
}

INSTANTIATE_TEST_SUITE_P(SharedScenarios, OnBothMachines, testing::ValuesIn(sharedScenarios()), test::scenarioName);

}  // namespace
}  // namespace selfdoc::e2e
