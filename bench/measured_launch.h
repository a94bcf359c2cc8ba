// A launcher between the terminal and a viewer that reports the viewer's peak resident memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace selfdoc::bench {

inline constexpr const char* launchOption = "--launch-measured";

// The benchmark's own program run as: --launch-measured RESULT_FILE PROGRAM ARGS...
// Starts the program as its child in the same terminal, waits for it with wait4 and writes
// its peak resident set (KiB) to RESULT_FILE; exits with the program's status.
int launchMeasured(int argc, char** argv);

// The prefix that puts a command under the launcher.
std::vector<std::string> measuredPrefix(const std::string& benchProgram, const std::string& resultFile);
std::optional<long> readPeakResident(const std::string& resultFile);

}  // namespace selfdoc::bench
