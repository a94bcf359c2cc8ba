// A viewer under measurement: how to start it in the benchmark's terminal.
#include "bench/program.h"

namespace selfdoc::bench {

Program selfdocProgram(const std::string& viewer) { return {"selfdoc", ViewerKind::selfdoc, {viewer}, {}}; }

Program lessProgram(const std::string& textFile) {
    // No options from the environment, no input preprocessor, no history file written at exit.
    return {"less",
            ViewerKind::less,
            {"less", "-X", "-S", textFile},
            {{"LESS", ""}, {"LESSOPEN", ""}, {"LESSCLOSE", ""}, {"LESSHISTFILE", "-"}, {"LESSKEY", ""}}};
}

e2e::TerminalOptions terminalFor(const Program& program, const std::vector<std::string>& prefix,
                                 e2e::Milliseconds quietTime) {
    e2e::TerminalOptions options;
    options.command = prefix;
    options.command.insert(options.command.end(), program.command.begin(), program.command.end());
    options.rows = 25;
    options.columns = 80;
    options.term = program.term;
    options.environment = program.environment;
    options.separateStandardError = true;
    options.quietTime = quietTime;
    return options;
}

}  // namespace selfdoc::bench
