// What every face's run of the shared scenarios checks of the screen the keys leave.
#include "tests/scenarios/scenario_checks.h"

#include <cctype>

#include "tests/support/screen_text.h"

namespace selfdoc::test {

// Holds a screen against a scenario and helps the test framework name that scenario. The checks go
// on after a mismatch, so one run reports all differing rows. Rows the scenario does not list are
// not checked, nor is the cursor when none is given.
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

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// "T, then Esc" becomes "T__then_Esc". Names that differ in punctuation alone become equal, and
// the framework refuses duplicate test names.
std::string scenarioName(const testing::TestParamInfo<Scenario>& info) {
    std::string name;
    for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "unnamed_" + std::to_string(info.index) : name;
}

}  // namespace selfdoc::test
