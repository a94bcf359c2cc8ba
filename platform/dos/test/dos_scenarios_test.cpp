// The shared scenarios, each on the in-memory console and on the DOS program in DOSBox: the same
// screen at every key wait and at the end, and what the scenario expects of the screen the keys leave.
#include <gtest/gtest.h>

#include <cctype>
#include <tuple>

#include "pack/reading/document_source.h"
#include "platform/dos/test/two_targets.h"
#include "tests/scenarios/scenario_checks.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc::test {
namespace {

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = readScenarios(SELFDOC_DOS_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

std::string upperCase(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

class SharedScenario : public testing::TestWithParam<std::tuple<Scenario, const char*>> {};

TEST_P(SharedScenario, ShowsTheSameOnBothViewers) {
    const auto& [scenario, machine] = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    SCOPED_TRACE("scenario " + scenario.name + " at " SELFDOC_DOS_SCENARIOS ":" + std::to_string(scenario.line) +
                 " on " + machine);

    TwoTargets targets(scenario.text, scenario.title, machine);
    const std::string difference = targets.run(scenario.keys);
    expectScreen(scenario, targets.rig.lastScreen(), targets.rig.lastCursor(), "in-memory");
    ASSERT_EQ(difference, "") << "run folder kept: " << targets.dos.folder();
    EXPECT_EQ(targets.dosResult.exitStatus, scenario.exitStatus);
    expectScreen(scenario, targets.dosLastScreen().cells, targets.dosLastScreen().cursor, "DOS");

    const std::string text = normaliseLineEnds(scenario.text);
    for (const std::string& name : scenario.files) {
        EXPECT_EQ(targets.files.files[name], text) << "the in-memory viewer's " << name;
        EXPECT_EQ(fileContent(targets.dos.folder() / upperCase(name)).value_or("(no such file)"), text)
            << "the DOS viewer's " << name;
    }
    if (HasFailure()) targets.dos.keep();
}

// The scenario's test name with the machine it runs on.
std::string scenarioOnMachineName(const testing::TestParamInfo<std::tuple<Scenario, const char*>>& info) {
    const auto& [scenario, machine] = info.param;
    return scenarioName(testing::TestParamInfo<Scenario>(scenario, info.index)) + "_" + machine;
}

INSTANTIATE_TEST_SUITE_P(Dos, SharedScenario,
                         testing::Combine(testing::ValuesIn(scenarios()), testing::ValuesIn(dosMachines)),
                         scenarioOnMachineName);

}  // namespace
}  // namespace selfdoc::test
