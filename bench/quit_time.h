// The quit's time: from the quit key sent to the viewer's exit, in interleaved runs.
#pragma once

#include <string>
#include <vector>

#include "bench/program.h"
#include "bench/startup_time.h"

namespace selfdoc::bench {

struct QuitSubject {
    std::string label;  // "selfdoc, Esc", ...
    Program program;
};

struct QuitTimes {
    std::string label;
    StartupTimes times;  // milliseconds from the key to the exit
};

// `rounds` runs of each subject, taking turns. Each waits for the first screen (and, under the
// keyboard protocol, up to 2 s for the viewer to turn it on, else sends the plain Esc), then
// sends the quit key in one write and waits for the process to end.
std::vector<QuitTimes> measureQuit(const std::vector<QuitSubject>& subjects, int rounds);

}  // namespace selfdoc::bench
