// The shared scenarios, each on the in-memory console and on the Windows viewer under wine: the
// same screen at every key wait and at the end, and what the scenario expects of the screen the keys leave.
#include <gtest/gtest.h>

#include "pack/reading/document_source.h"
#include "platform/windows/test/wine_run.h"
#include "tests/scenarios/scenario_checks.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/memory_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/screen_difference.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

// The first screen waits for wine to start the viewer; the others for one key's work.
constexpr double firstScreenSeconds = 20, keySeconds = 5, exitSeconds = 10;

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = readScenarios(SELFDOC_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

// The keys a terminal can type: Ctrl+Break and keys of no character and no scan code cannot be.
std::vector<Key> typeable(const std::vector<Key>& keys) {
    std::vector<Key> kept;
    for (const Key key : keys)
        if (tmuxKeysFor(key)) kept.push_back(key);
    return kept;
}

// The screen as a terminal can show it: a cell of 00h is a blank, as 20h is.
VideoBuffer asShown(const VideoBuffer& screen) {
    VideoBuffer shown = screen;
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            if (cell.character != 0) continue;
            shown.setCursor(row, column);
            shown.writeCell(' ', cell.attribute, 1);
        }
    return shown;
}

class SharedScenario : public testing::TestWithParam<Scenario> {};

TEST_P(SharedScenario, ShowsTheSameUnderWine) {
    const Scenario& scenario = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    ASSERT_EQ(windowsStubMissing(), "");
    ASSERT_EQ(wineMissing(), "");
    SCOPED_TRACE("scenario " + scenario.name + " at " SELFDOC_SCENARIOS ":" + std::to_string(scenario.line));

    const std::vector<Key> keys = typeable(scenario.keys);
    MemoryFiles files;
    TestRig rig(scenario.text, scenario.title, &files);
    rig.run(keys);
    expectScreen(scenario, rig.lastScreen(), rig.lastCursor(), "in-memory");

    WineRun wine;
    ASSERT_EQ(wine.start(windowsViewerFor(rig.space)), "");
    const auto& waits = rig.keys.waits();
    std::vector<PaneScreen> shown;
    for (size_t k = 0; k < waits.size(); ++k) {
        const VideoBuffer expected = asShown(waits[k].screen);
        const PaneScreen pane = wine.awaitScreen(expected, waits[k].cursor, k == 0 ? firstScreenSeconds : keySeconds);
        const std::string difference = screenDifference(expected, waits[k].cursor, pane.cells, pane.cursor);
        if (!difference.empty()) wine.keep();
        ASSERT_EQ(difference, "") << "at key wait " << k + 1 << " (in-memory against wine), run folder kept: "
                                  << wine.folder() << "\n" << wine.errors();
        shown.push_back(pane);
        wine.send(k < keys.size() ? keys[k] : Key{0x1B, 0x01});
    }
    const std::optional<int> status = wine.awaitExit(exitSeconds);
    ASSERT_TRUE(status.has_value()) << "the viewer did not end; run folder kept: " << wine.folder();
    EXPECT_EQ(*status, scenario.exitStatus) << wine.errors();
    const PaneScreen final = wine.screen();
    EXPECT_EQ(screenDifference(asShown(rig.video), rig.video.cursor(), final.cells, final.cursor), "")
        << "at the end (in-memory against wine)";
    const PaneScreen& last = shown.size() > keys.size() ? shown[keys.size()] : final;
    expectScreen(scenario, last.cells, last.cursor, "Windows");

    const std::string text = normaliseLineEnds(scenario.text);
    for (const std::string& name : scenario.files) {
        EXPECT_EQ(files.files[name], text) << "the in-memory viewer's " << name;
        EXPECT_EQ(fileContent(wine.folder() / name).value_or("(no such file)"), text) << "the Windows viewer's " << name;
    }
    if (HasFailure()) wine.keep();
}

INSTANTIATE_TEST_SUITE_P(Wine, SharedScenario, testing::ValuesIn(scenarios()), scenarioName);

}  // namespace
}  // namespace selfdoc::test
