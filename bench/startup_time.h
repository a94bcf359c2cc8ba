// Start-up time: from starting a viewer to its first complete screen, in interleaved runs.
#pragma once

#include <vector>

#include "bench/program.h"
#include "bench/screen_snapshot.h"

namespace selfdoc::bench {

struct StartupSubject {
    Program program;
    ScreenSnapshot firstScreen;  // the settled first screen of the plain run
};

struct StartupTimes {
    std::vector<double> milliseconds;  // one per run; a run that never showed the screen is left out
    int missed = 0;
    double median() const;
};

// `rounds` runs of each subject, taking turns, the order swapped every round so that neither
// always runs first. A run ends when the screen equals the subject's first screen.
std::vector<StartupTimes> measureStartup(const std::vector<StartupSubject>& subjects, int rounds);

}  // namespace selfdoc::bench
