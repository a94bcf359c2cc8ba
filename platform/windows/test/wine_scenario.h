// One shared scenario on the in-memory console and on a Windows viewer under wine: the screens at
// every key wait and at the end, for the tests of every viewer that runs under wine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/test/wine_run.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/memory_files.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {

class WineScenario {
public:
    explicit WineScenario(const Scenario& scenario);

    // Runs the keys a terminal can type on both viewers, `program` under wine. Returns what
    // stopped the run or the first screen that differs, or empty.
    std::string run(const std::vector<uint8_t>& program);

    std::vector<Key> keys;  // the scenario's, as far as a terminal can type them
    MemoryFiles files;
    TestRig rig;
    WineRun wine;
    std::vector<PaneScreen> shown;  // at each key wait
    PaneScreen final;
    std::optional<int> status;
};

// The screen as a terminal can show it: a cell of 00h is a blank, as 20h is.
VideoBuffer asShown(const VideoBuffer& screen);

}  // namespace selfdoc::test
