// The shared scenarios, each on the in-memory console and on the DOS program in DOSBox: the same
// screen at every key wait and at the end, and what the scenario expects of the screen the keys leave.
#include <gtest/gtest.h>

#include <cctype>
#include <tuple>

#include "platform/dos/test/scenario_file.h"
#include "platform/dos/test/two_targets.h"
#include "pack/document_source.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc::test {
namespace {

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = readScenarios(SELFDOC_DOS_SCENARIOS, SELFDOC_SOURCE_DIR);
    return all;
}

void expectScreen(const Scenario& scenario, const VideoBuffer& screen, Position cursor, const std::string& target) {
    SCOPED_TRACE("the " + target + " viewer");
    for (const RowExpectation& row : scenario.rows) EXPECT_EQ(rowText(screen, row.row), row.text) << "row " << row.row;
    for (const AttributeExpectation& row : scenario.attributes)
        EXPECT_EQ(rowAttributes(screen, row.row), attributeText(row.attributes)) << "attributes of row " << row.row;
    if (scenario.cursor) {
        EXPECT_EQ(cursor.row, scenario.cursor->row) << "cursor row";
        EXPECT_EQ(cursor.column, scenario.cursor->column) << "cursor column";
    }
}

std::string upperCase(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

// Shown by the test framework for a failing scenario.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

namespace {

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

std::string scenarioName(const testing::TestParamInfo<std::tuple<Scenario, const char*>>& info) {
    const auto& [scenario, machine] = info.param;
    std::string name;
    for (const char c : scenario.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (name.empty()) name = "unnamed_" + std::to_string(info.index);
    return name + "_" + machine;
}

INSTANTIATE_TEST_SUITE_P(Dos, SharedScenario,
                         testing::Combine(testing::ValuesIn(scenarios()), testing::ValuesIn(dosMachines)), scenarioName);

}  // namespace
}  // namespace selfdoc::test
