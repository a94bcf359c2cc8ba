// What every face's run of the shared scenarios checks of the screen the keys leave, and how
// the test framework names a scenario.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/video_buffer.h"
#include "tests/scenarios/scenario_file.h"

namespace selfdoc::test {

// The scenario's rows, attributes and cursor on screen, the failures named for target.
void expectScreen(const Scenario& scenario, const VideoBuffer& screen, Position cursor, const std::string& target);

// Shown by the test framework for a failing scenario.
void PrintTo(const Scenario& scenario, std::ostream* out);

// The scenario's name as a test name: letters and digits, the rest as _.
std::string scenarioName(const testing::TestParamInfo<Scenario>& info);

}  // namespace selfdoc::test
