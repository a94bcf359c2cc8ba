// The viewer's command line, the same on every face that has one, and what it answers.
#include "platform/shared/viewer_options.h"

#include <cstring>

#include "platform/shared/short_text.h"

namespace selfdoc {

// Turns the arguments into one action, and writes the answers to those that only need text. Help,
// version and a wrong argument end the reading at once, so what follows them is not looked at. The
// writers chain their pieces with &&, so the first failed write stops the rest and the result is
// false. Names from outside pass through Shown before they are written.
CommandLine readArguments(const char* program, int count, const char* const* arguments) {
    CommandLine line;
    // Without a usable name the default "selfdoc" stays.
    if (program != nullptr && program[0] != '\0') line.program = program;
    for (int k = 0; k < count; ++k) {
        const char* argument = arguments[k];
        if (std::strcmp(argument, "--raw") == 0) {
            // Reading goes on, so a later argument can still replace this: --raw --help gives the
            // help.
            line.action = CommandLine::Action::showRaw;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            line.action = CommandLine::Action::help;
            return line;
        } else if (std::strcmp(argument, "--version") == 0) {
            line.action = CommandLine::Action::version;
            return line;
        } else {
            line.action = CommandLine::Action::usageError;
            // Kept as a pointer, not copied, so the argument must outlive the returned line.
            line.wrong = argument;
            return line;
        }
    }
    return line;
}

namespace {

// A name or an argument from outside, as a terminal may show it: no controls, and cut short.
struct Shown {
    // A value that is cut takes at most 64 bytes, three dots and the zero, 68 of the 80.
    explicit Shown(const char* raw) { ShortText(text, sizeof text).addShown(raw, 64); }
    char text[80];
};

}  // namespace

bool writeHelp(TextOutput& out, const char* rawProgram) {
    const Shown program(rawProgram);
    return out.text("Usage: ") && out.text(program.text) &&
           out.lines(" [--raw]\n"
                     "Shows the document this program carries on an 80 x 25 terminal screen.\n"
                     "When standard output is not a terminal, writes the text as it reads on the\n"
                     "screen (colour codes and markers left out, lines ended by ") &&
           out.text(out.lineEndName()) &&
           out.lines(").\n"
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

bool writeVersion(TextOutput& out) { return out.lines("selfdoc " SELFDOC_VERSION "\n"); }

// Call it only for a usageError: readArguments sets wrong for no other action, and it is read here
// without a null test.
bool writeUsageError(TextOutput& out, const CommandLine& line) {
    // A lone "-" or an empty argument counts as a file, "-x" as an option. The second character is
    // read only after a '-', so an empty argument is not read past its zero.
    const bool option = line.wrong[0] == '-' && line.wrong[1] != '\0';
    const Shown program(line.program), wrong(line.wrong);
    return out.text(program.text) && out.text(option ? ": unknown option '" : ": takes no file: '") &&
           out.text(wrong.text) && out.text("' (try '") && out.text(program.text) && out.lines(" --help')\n");
}

}  // namespace selfdoc
