// What the viewer is asked to do on its command line: it takes options only, no file.
#include "platform/unix/command_line.h"

#include <cstring>

#include "platform/shared/short_text.h"
#include "platform/unix/write_all.h"

namespace selfdoc {

namespace {

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') line.program = baseName(argv[0]);
    for (int k = 1; k < argc; ++k) {
        const char* argument = argv[k];
        if (std::strcmp(argument, "--raw") == 0) {
            line.action = CommandLine::Action::showRaw;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            line.action = CommandLine::Action::help;
            return line;
        } else if (std::strcmp(argument, "--version") == 0) {
            line.action = CommandLine::Action::version;
            return line;
        } else {
            line.action = CommandLine::Action::usageError;
            line.wrong = argument;
            return line;
        }
    }
    return line;
}

namespace {

bool say(int fd, const char* text) { return writeAll(fd, text, std::strlen(text)); }

}  // namespace

void printHelp(int fd, const char* rawProgram) {
    char program[80];
    ShortText(program, sizeof program).addShown(rawProgram, 64);
    say(fd, "Usage: ");
    say(fd, program);
    say(fd,
        " [--raw]\n"
        "Shows the document this program carries on an 80 x 25 terminal screen.\n"
        "When standard output is not a terminal, writes the text as it reads on the\n"
        "screen (colour codes and markers left out, lines ended by LF).\n"
        "\n"
        "Keys:\n"
        "  Up Down PgUp PgDn   move through the text\n"
        "  Home End            the first and the last page\n"
        "  Left Right          sideways, 20 bytes at a time\n"
        "  N                   go to a line\n"
        "  F  C                find a text (any letter case), find it again\n"
        "  F1-F10              jump to the next bookmark of that key\n"
        "  T                   write the text to a file, or print it (LPT1, LPT2)\n"
        "  Esc                 quit, leaving the text on the screen\n"
        "\n"
        "Options:\n"
        "  --raw       write the text exactly as carried, markup and CR LF included\n"
        "  -h, --help  show this help\n"
        "  --version   show the version\n");
}

void printUsageError(int fd, const CommandLine& line) {
    const bool option = line.wrong[0] == '-' && line.wrong[1] != '\0';
    char program[80], wrong[80];
    ShortText(program, sizeof program).addShown(line.program, 64);
    ShortText(wrong, sizeof wrong).addShown(line.wrong, 64);
    const char* parts[] = {program, ": ", option ? "unknown option" : "takes no file:", " '", wrong,
                           "' (try '", program, " --help')\n"};
    for (const char* part : parts) say(fd, part);
}

}  // namespace selfdoc
