// The viewer's command line, the same on every face that has one: options only, no file;
// and what it answers (the help, the version, the line for a wrong argument).
#pragma once

#include "platform/shared/text_output.h"

namespace selfdoc {

struct CommandLine {
    enum class Action { show, showRaw, help, version, usageError };
    Action action = Action::show;
    const char* program = "selfdoc";  // the name the viewer was run by, without its folder
    const char* wrong = nullptr;      // usageError: the argument that is not understood
};

// Reads the arguments after the program's name; program is how the messages name the viewer.
CommandLine readArguments(const char* program, int count, const char* const* arguments);

// The keys and options, for --help.
bool writeHelp(TextOutput& out, const char* program);
// "selfdoc VERSION", for --version.
bool writeVersion(TextOutput& out);
// One line naming the wrong argument and where help is.
bool writeUsageError(TextOutput& out, const CommandLine& line);

}  // namespace selfdoc
