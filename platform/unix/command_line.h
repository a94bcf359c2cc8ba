// What the viewer is asked to do on its command line: it takes options only, no file.
#pragma once

#include "platform/shared/viewer_options.h"

namespace selfdoc {

CommandLine readCommandLine(int argc, char** argv);

// The keys and options, for --help.
void printHelp(int fd, const char* program);
// One line naming the wrong argument and where help is.
void printUsageError(int fd, const CommandLine& line);

}  // namespace selfdoc
