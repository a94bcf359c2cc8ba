// What the viewer is asked to do on its command line: it takes options only, no file.
#include "platform/unix/command_line.h"

#include <cstring>

#include "platform/unix/reader_text.h"

namespace selfdoc {

namespace {

// The result points into path, with no copy made: "/usr/bin/view" gives "view", and a path without
// a slash comes back whole.
const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv) {
    const char* program = argc > 0 && argv[0] != nullptr ? baseName(argv[0]) : nullptr;
    return readArguments(program, argc - 1, argv + 1);
}

void printHelp(int fd, const char* program) {
    DescriptorText out(fd, GlyphSet::ascii);
    writeHelp(out, program);
}

void printUsageError(int fd, const CommandLine& line) {
    DescriptorText out(fd, GlyphSet::ascii);
    writeUsageError(out, line);
}

}  // namespace selfdoc
