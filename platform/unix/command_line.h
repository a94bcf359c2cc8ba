// What the viewer is asked to do on its command line: it takes options only, no file.
#pragma once

namespace selfdoc {

struct CommandLine {
    enum class Action { show, showRaw, help, version, usageError };
    Action action = Action::show;
    const char* program = "selfdoc";  // the name the viewer was run by, without its folder
    const char* wrong = nullptr;      // usageError: the argument that is not understood
};

CommandLine readCommandLine(int argc, char** argv);

// The keys and options, for --help.
void printHelp(int fd, const char* program);
// One line naming the wrong argument and where help is.
void printUsageError(int fd, const CommandLine& line);

}  // namespace selfdoc
