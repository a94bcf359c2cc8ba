// CPU instructions a viewer executes, counted by callgrind with the viewer in the terminal.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/key_script.h"
#include "bench/program.h"
#include "bench/script_run.h"

namespace selfdoc::bench {

struct InstructionRun {
    std::string problem;                        // empty when both runs went through
    std::optional<uint64_t> toFirstScreen;      // from exec to the first complete screen
    std::optional<uint64_t> withKeys;           // the whole run with the key script
    std::optional<uint64_t> withoutKeys;        // the same start, straight to quit
    int keys = 0;                               // presses in the script, quit left out
    std::map<std::string, double> perAction;    // per action of each group, from the live counters
    bool screensAsExpected = true;              // every key gave the screen of the plain run

    std::optional<double> perKey() const;       // (withKeys - withoutKeys) / keys
};

bool callgrindAvailable();

// Two runs under callgrind: the script, and start-then-quit. After each press the run waits
// for the screen that press gave in `reference` (the run without valgrind), so that no key
// is sent before the viewer has answered the last one. The profiles go to
// PROFILE-keys.out and PROFILE-start.out (for callgrind_annotate); with keepProfiles they stay.
InstructionRun countInstructions(const Program& program, const std::vector<KeyAction>& script,
                                 const ScriptRun& reference, const std::string& profile, bool keepProfiles);

}  // namespace selfdoc::bench
