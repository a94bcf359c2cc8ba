// One viewer through a key script in the terminal: the bytes and changed cells of every key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bench/key_script.h"
#include "bench/program.h"
#include "bench/screen_snapshot.h"

namespace selfdoc::bench {

struct ActionRecord {
    std::string group;
    size_t bytes = 0;       // written by the viewer in answer to all the action's presses
    int changedCells = 0;   // between the screens before and after the action
    int cellsWithoutBackColourErase = 0;  // the fewest a terminal without bce must write, summed over the presses
    std::vector<ScreenSnapshot> screensAfterPress;  // what the instruction runs wait for
    std::string output;     // the bytes themselves, for --trace
};

struct ScriptRun {
    std::string problem;  // empty when the run went through
    size_t startBytes = 0;
    std::string startOutput;
    ScreenSnapshot firstScreen;
    int firstScreenCellsWithoutBackColourErase = 0;
    int firstScreenGlyphBytes = 0;
    std::vector<ActionRecord> actions;
    std::optional<long> peakResidentKib;
    std::optional<int> exitStatus;
    bool endedBeforeKeys = false;  // the viewer exited before it was sent a key
};

// Runs `program` under the measuring launcher (the benchmark's own program, `benchProgram`);
// the launcher's result file goes into `workFolder`.
ScriptRun runScript(const Program& program, const std::vector<KeyAction>& script, const std::string& benchProgram,
                    const std::string& workFolder);

// Waits for the first output, then until the screen is settled.
bool waitForFirstScreen(e2e::Terminal& terminal);

}  // namespace selfdoc::bench
