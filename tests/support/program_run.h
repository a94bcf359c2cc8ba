// Programs the tests run: started by fork and exec, with what the child needs set up before
// exec, and run to their end without a terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace selfdoc::test {

// A program run with no terminal at all: its own session, standard input from a string,
// standard output and standard error kept (standard output into a file where one is named).
// Killed with its process group at the deadline.
struct ProgramRun {
    std::optional<int> status;  // its exit status, 128 + the signal that ended it; none if killed
    std::string standardOutput;
    std::string standardError;  // also why it could not run
};

struct RunOptions {
    std::string input;
    std::chrono::milliseconds deadline{30000};
    std::string outputFile;  // standard output goes here, not into the result
    bool errorIntoOutput = false;
    std::string workingDirectory;
    // Replaces the variables of the same names and adds the others; a name without '=' takes
    // that variable away.
    std::vector<std::string> environment;
};

ProgramRun runProgram(const std::vector<std::string>& command, const RunOptions& options = {});

// The pieces of starting a child, shared with the pseudo-terminal harness.
namespace child {

// argv for exec: the strings' characters, then a null.
std::vector<char*> pointersTo(std::vector<std::string>& strings);
// In the forked child: default signals, the directory (if any), exec; a failure's errno goes
// to reportFd (close-on-exec) and the child exits 127. Only async-signal-safe calls.
[[noreturn]] void exec(char* const* argv, char* const* envp, const char* directory, int reportFd);
// Waits up to the deadline until exec succeeded (the pipe closes) or failed (its errno).
std::optional<int> execError(int reportFd, std::chrono::milliseconds deadline);
// A wait status as an exit status: 128 + the signal for a signal, -1 for anything else.
int statusOf(int waitStatus);

}  // namespace child

}  // namespace selfdoc::test
