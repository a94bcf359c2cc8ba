// A viewer under measurement: how to start it in the benchmark's terminal.
#include "bench/program.h"

namespace selfdoc::bench {

// Only the label and the command are set: kind stays ViewerKind::selfdoc, the default in Program,
// which makes quitAction answer with Esc.
Program selfdocProgram(const std::string& viewer) {
    Program program;
    program.label = "selfdoc";
    program.command = {viewer};
    return program;
}

Program lessProgram(const std::string& textFile) {
    // No options from the environment, no input preprocessor, no history file written at exit.
    Program program;
    program.label = "less";
    program.kind = ViewerKind::less;
    program.command = {"less", "-X", "-S", textFile};
    program.environment = {{"LESS", ""}, {"LESSOPEN", ""}, {"LESSCLOSE", ""}, {"LESSHISTFILE", "-"}, {"LESSKEY", ""}};
    return program;
}

Program mostProgram(const std::string& textFile) {
    Program program;
    program.label = "most";
    program.kind = ViewerKind::most;
    program.command = {"most", textFile};
    // keyScript and quitAction send B, T and Q to most, so a user's own key bindings must not
    // change what these keys do.
    program.environment = {{"MOST_INITFILE", "/dev/null"}, {"MOST_EDITOR", ""}};
    return program;
}

e2e::TerminalOptions terminalFor(const Program& program, const std::vector<std::string>& prefix,
                                 e2e::Milliseconds quietTime) {
    e2e::TerminalOptions options;
    options.command = prefix;
    // The viewer's command follows the prefix, so a launcher there receives it as its own
    // arguments: {launcher, file} and {viewer} give launcher file viewer. An empty prefix, as
    // timeToExit passes, starts the viewer directly.
    options.command.insert(options.command.end(), program.command.begin(), program.command.end());
    options.rows = 25;
    options.columns = 80;
    options.term = program.term;
    options.environment = program.environment;
    options.keyboardProtocol = program.keyboardProtocol;
    options.defaultBackground = program.defaultBackground;
    options.keyStrings = program.keyStrings;
    options.separateStandardError = true;
    options.quietTime = quietTime;
    return options;
}

}  // namespace selfdoc::bench
