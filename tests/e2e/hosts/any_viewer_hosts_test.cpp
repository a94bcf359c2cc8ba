// A viewer for every machine as DOS and Windows run it: the shared scenarios in DOSBox on VGA,
// Hercules and CGA, and under wine, each against the in-memory console, cell for cell at every
// key wait and at the end; and wine running it by a name without .exe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "pack/reading/document_source.h"
#include "platform/dos/test/dosbox_run.h"
#include "platform/windows/test/wine_scenario.h"
#include "tests/e2e/test_documents.h"
#include "tests/scenarios/scenario_checks.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/keys.h"
#include "tests/support/memory_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/screen_difference.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

// Runs viewers packed for every machine in DOSBox and under wine with the keys of the shared
// scenarios, and compares them with the same document and keys in the in-memory rig. The scenarios
// are read once, on first use, and that list supplies the parameters of both suites. A scenario
// carries its own read error, which the parameterized tests check before they run anything. Two
// further tests cover the largest document and a file name without .exe.
const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = readScenarios(SELFDOC_SHARED_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

// The scenario's document packed by the pack tool for every machine.
std::vector<uint8_t> anyViewerOf(const Scenario& scenario) {
    e2e::TemporaryFolder folder;
    std::string error;
    const auto packed = e2e::packDocument(folder, "any", scenario.text, scenario.title, error, "any");
    // ASSERT needs a function that returns void, so a packing failure is thrown instead;
    // GoogleTest reports the exception as a failure of the running test.
    if (!packed) throw std::runtime_error(error);
    const std::string bytes = e2e::readFile(*packed);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Files written under DOS are looked up by their upper-case names. The cast matters because
// toupper is undefined for negative char values.
std::string upperCase(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The first difference between the in-memory viewer's key waits and the host's screens, or empty.
template <typename HostScreen>
std::string firstDifference(const TestRig& rig, const std::vector<HostScreen>& host, const char* name) {
    const auto& waits = rig.keys.waits();
    // The counts must agree before the loop, which indexes both lists with the same k. Positions
    // are reported from 1, so k = 0 reads as key wait 1.
    if (waits.size() != host.size())
        return "the in-memory viewer waited for " + std::to_string(waits.size()) + " keys, the " + name + " one for " +
               std::to_string(host.size());
    for (size_t k = 0; k < waits.size(); ++k)
        if (const std::string d = screenDifference(waits[k].screen, waits[k].cursor, host[k].cells, host[k].cursor);
            !d.empty())
            return "at key wait " + std::to_string(k + 1) + " (in-memory against " + name + "): " + d;
    return "";
}

class InDosBox : public testing::TestWithParam<std::tuple<Scenario, const char*>> {};

TEST_P(InDosBox, ShowsWhatTheInMemoryViewerShows) {
    // A missing stub or DOSBox fails the test instead of skipping it, so a pass means that the
    // program really ran.
    ASSERT_EQ(e2e::anyStubsMissing(), "");
    const auto& [scenario, machine] = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    ASSERT_EQ(dosBoxMissing(), "");
    MemoryFiles files;
    TestRig rig(scenario.text, scenario.title, &files);
    rig.run(scenario.keys);
    DosBoxRun dos(machine);
    const DosRunResult result = dos.run(anyViewerOf(scenario), scenario.keys);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(firstDifference(rig, result.waits, "DOS"), "") << "run folder kept: " << dos.folder();
    EXPECT_EQ(screenDifference(rig.video, rig.video.cursor(), result.final.cells, result.final.cursor), "")
        << "at the end (in-memory against DOS)";
    EXPECT_EQ(result.exitStatus, scenario.exitStatus);
    // With 3 keys, waits 0 to 2 each come before a key and wait 3 shows the screen after the last
    // one. If the last key ended the viewer, there is no wait 3 and the final screen is used.
    const DosScreen& last = result.waits.size() > scenario.keys.size() ? result.waits[scenario.keys.size()] : result.final;
    expectScreen(scenario, last.cells, last.cursor, "DOS");
    const std::string text = normaliseLineEnds(scenario.text);
    for (const std::string& name : scenario.files)
        EXPECT_EQ(fileContent(dos.folder() / upperCase(name)).value_or("(no such file)"), text) << name;
    // The run folder is kept only after a failure, so that the path printed above can still be
    // inspected.
    if (HasFailure()) dos.keep();
}

// Rebuilds a parameter info for the scenario alone so that scenarioName can be reused. The machine
// is appended because each scenario runs once per machine and test names must be unique.
std::string onMachineName(const testing::TestParamInfo<std::tuple<Scenario, const char*>>& info) {
    const auto& [scenario, machine] = info.param;
    return scenarioName(testing::TestParamInfo<Scenario>(scenario, info.index)) + "_" + machine;
}

// The largest document: its DOS program reaches past 64 KB of the file, so the relocation table
// lies in the header area.
TEST(AnyViewerInDosBox, ShowsTheLargestDocumentToItsEnd) {
    ASSERT_EQ(e2e::anyStubsMissing(), "");
    ASSERT_EQ(dosBoxMissing(), "");
    Scenario largest;
    largest.title = "The largest";
    // Each line is 62 bytes: 5 for "line ", 3 digits, a blank, 51 letters and CR LF. The 972 lines
    // make 60,264 bytes. Adding 1000 and dropping the first digit pads the number, so 7 gives
    // "007"; number and letter differ between neighbours, so a view that is one line off is
    // noticed.
    for (int line = 0; line < 972; ++line) {
        const std::string number = std::to_string(1000 + line).substr(1);
        largest.text += "line " + number + " " + std::string(51, char('a' + line % 26)) + "\r\n";
    }
    largest.keys = {keys::end, keys::pageUp, keys::down};
    MemoryFiles files;
    TestRig rig(largest.text, largest.title, &files);
    rig.run(largest.keys);
    DosBoxRun dos;
    const DosRunResult result = dos.run(anyViewerOf(largest), largest.keys);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(firstDifference(rig, result.waits, "DOS"), "") << "run folder kept: " << dos.folder();
    EXPECT_EQ(result.exitStatus, 0);
    if (HasFailure()) dos.keep();
}

INSTANTIATE_TEST_SUITE_P(SharedScenarios, InDosBox,
                         testing::Combine(testing::ValuesIn(scenarios()), testing::ValuesIn(dosMachines)),
                         onMachineName);

class UnderWine : public testing::TestWithParam<Scenario> {};

TEST_P(UnderWine, ShowsWhatTheInMemoryViewerShows) {
    ASSERT_EQ(e2e::anyStubsMissing(), "");
    const Scenario& scenario = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    ASSERT_EQ(wineMissing(), "");
    WineScenario run(scenario);
    // The run must return no error before the next line dereferences its status.
    ASSERT_EQ(run.run(anyViewerOf(scenario)), "");
    EXPECT_EQ(*run.status, scenario.exitStatus) << run.wine.errors();
    EXPECT_EQ(screenDifference(asShown(run.rig.video), run.rig.video.cursor(), run.final.cells, run.final.cursor), "")
        << "at the end (in-memory against wine)";
    const std::string text = normaliseLineEnds(scenario.text);
    // Unlike under DOS, the names are looked up exactly as the scenario spells them.
    for (const std::string& name : scenario.files)
        EXPECT_EQ(fileContent(run.wine.folder() / name).value_or("(no such file)"), text) << name;
    if (HasFailure()) run.wine.keep();
}

INSTANTIATE_TEST_SUITE_P(SharedScenarios, UnderWine, testing::ValuesIn(scenarios()), scenarioName);

TEST(AnyViewerUnderWine, RunsByANameWithoutExe) {
    ASSERT_EQ(e2e::anyStubsMissing(), "");
    ASSERT_EQ(wineMissing(), "");
    ScratchDirectory folder;
    const std::vector<uint8_t> viewer = anyViewerOf(scenarios().front());
    writeContent(folder / "notes", std::string(viewer.begin(), viewer.end()));
    // The env command sets both variables for this run alone. With --raw the text goes to standard
    // output, so the check needs no screen.
    const e2e::RunResult run = e2e::runWithoutTerminal(
        {"env", "WINEPREFIX=" SELFDOC_WINE_PREFIX, "WINEDEBUG=-all", SELFDOC_WINE, (folder / "notes").string(), "--raw"});
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, normaliseLineEnds(scenarios().front().text));
}

}  // namespace
}  // namespace selfdoc::test
