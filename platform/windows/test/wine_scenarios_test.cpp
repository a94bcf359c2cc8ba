// The shared scenarios, each on the in-memory console and on the Windows viewer under wine: the
// same screen at every key wait and at the end, and what the scenario expects of the screen the keys leave.
#include <gtest/gtest.h>

#include "pack/reading/document_source.h"
#include "platform/windows/test/wine_scenario.h"
#include "tests/scenarios/scenario_checks.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/screen_difference.h"

namespace selfdoc::test {
namespace {

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = readScenarios(SELFDOC_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

class SharedScenario : public testing::TestWithParam<Scenario> {};

TEST_P(SharedScenario, ShowsTheSameUnderWine) {
    const Scenario& scenario = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    ASSERT_EQ(windowsStubMissing(), "");
    ASSERT_EQ(wineMissing(), "");
    SCOPED_TRACE("scenario " + scenario.name + " at " SELFDOC_SCENARIOS ":" + std::to_string(scenario.line));

    WineScenario run(scenario);
    expectScreen(scenario, run.rig.lastScreen(), run.rig.lastCursor(), "in-memory");
    ASSERT_EQ(run.run(windowsViewerFor(run.rig.space)), "");
    EXPECT_EQ(*run.status, scenario.exitStatus) << run.wine.errors();
    EXPECT_EQ(screenDifference(asShown(run.rig.video), run.rig.video.cursor(), run.final.cells, run.final.cursor), "")
        << "at the end (in-memory against wine)";
    const PaneScreen& last = run.shown.size() > run.keys.size() ? run.shown[run.keys.size()] : run.final;
    expectScreen(scenario, last.cells, last.cursor, "Windows");

    const std::string text = normaliseLineEnds(scenario.text);
    for (const std::string& name : scenario.files) {
        EXPECT_EQ(run.files.files[name], text) << "the in-memory viewer's " << name;
        EXPECT_EQ(fileContent(run.wine.folder() / name).value_or("(no such file)"), text) << "the Windows viewer's " << name;
    }
    if (HasFailure()) run.wine.keep();
}

INSTANTIATE_TEST_SUITE_P(Wine, SharedScenario, testing::ValuesIn(scenarios()), scenarioName);

}  // namespace
}  // namespace selfdoc::test
