// The Unix viewer's entry: checks the image, then shows it on the terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/video_buffer.h"
#include "document/document_image.h"
#include "platform/shared/data_space.h"
#include "platform/shared/file_policy.h"
#include "platform/shared/line_break_count.h"
#include "platform/shared/readable_text.h"
#include "platform/shared/short_text.h"
#include "platform/unix/command_line.h"
#include "platform/unix/painter/glyphs.h"
#include "platform/unix/posix_files.h"
#include "platform/unix/reader_text.h"
#include "platform/unix/terminal_key_port.h"
#include "platform/unix/terminal_screen.h"
#include "platform/unix/terminfo/builtin_description.h"
#include "platform/unix/terminfo/terminal_description.h"
#include "platform/unix/write_all.h"
#include "viewer/loop/command_loop.h"
#include "viewer/viewer_state.h"

namespace {

// The text exactly as carried, as T writes it.
int writeRawText(const selfdoc::DocumentImage& image) {
    return selfdoc::writeAll(STDOUT_FILENO, image.text(), image.textLength()) ? 0 : 1;
}

// A message on standard error, in parts.
void complain(std::initializer_list<const char*> parts) {
    for (const char* part : parts) selfdoc::writeAll(STDERR_FILENO, part, std::strlen(part));
}

// The name a script that started the viewer gives it (a file for every machine runs the viewer
// from a file of another name), kept and cleared, so that programs the viewer starts do not
// inherit it; else nothing.
const char* takeShownName() {
    static char shown[256];
    const char* given = std::getenv("SELFDOC_SHOWN_NAME");
    if (given == nullptr || *given == '\0') return nullptr;
    std::strncpy(shown, given, sizeof shown - 1);
    unsetenv("SELFDOC_SHOWN_NAME");
    return shown;
}

// Said once the screen is given back, so that it stays in sight. TERM comes from outside: it
// is shown without its controls, and cut short.
void noteBuiltInDescription(const char* program, const char* rawTerm) {
    char term[80];
    selfdoc::ShortText(term, sizeof term).addShown(rawTerm, 64);
    complain({program, ": no terminal description for \"", term, "\" was found, so a built-in ",
              selfdoc::builtInDescriptionName,
              " one was assumed; install the right one (Debian: apt install ncurses-term; or from a machine that "
              "has it: infocmp -x ",
              term, " | ssh HOST tic -x -)\n"});
}

// T gives a file the text as this system reads it where the locale is UTF-8; a printer port,
// a device or a pipe named on purpose, or a C or POSIX locale, gets the carried bytes.
bool writesReadableText(const char* name) {
    if (selfdoc::printerPortNumber(name) != 0) return false;
    struct stat about {};
    if (stat(name, &about) == 0 && !S_ISREG(about.st_mode)) return false;
    return selfdoc::localeGlyphSet() == selfdoc::GlyphSet::unicode;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    if (const char* shown = takeShownName(); shown != nullptr && argc > 0) argv[0] = const_cast<char*>(shown);
    const CommandLine line = readCommandLine(argc, argv);
    // The name the messages begin with, shown without its controls, and cut short.
    char program[80];
    ShortText(program, sizeof program).addShown(line.program, 64);
    switch (line.action) {
    case CommandLine::Action::help:
        printHelp(STDOUT_FILENO, line.program);
        return 0;
    case CommandLine::Action::version:
        writeAll(STDOUT_FILENO, "selfdoc " SELFDOC_VERSION "\n", std::strlen("selfdoc " SELFDOC_VERSION "\n"));
        return 0;
    case CommandLine::Action::usageError:
        printUsageError(STDERR_FILENO, line);
        return 2;
    case CommandLine::Action::show:
    case CommandLine::Action::showRaw:
        break;
    }
    const DocumentImage image(storedDataSpace());
    if (const ImageProblem problem = validateImage(image, lineBreaksInBlocks); problem != ImageProblem::none) {
        complain({program, ": ", describeImageProblem(problem), "\n"});
        return 1;
    }
    if (line.action == CommandLine::Action::showRaw) return writeRawText(image);
    // Standard output is not a terminal, or a terminal without a screen to draw on: the text
    // goes there as it reads, as a pager does it.
    if (!isatty(STDOUT_FILENO) || !isScreenTerminalType(std::getenv("TERM")))
        return writeReaderText(STDOUT_FILENO, image, localeGlyphSet()) ? 0 : 1;

    TerminalScreen screen(line.program);
    if (const char* problem = screen.open(); problem != nullptr) {
        complain({program, ": ", problem, "\n"});
        return 1;
    }
    VideoBuffer video;
    TerminalKeyPort keys(screen, video);
    PosixFiles posixFiles;
    ReadableTextFiles<PosixFiles> files(posixFiles, false, writesReadableText);
    Viewer viewer(image, video, keys, files);
    runCommandLoop(viewer);
    screen.close(video);
    if (screen.assumedBuiltInDescription()) noteBuiltInDescription(program, std::getenv("TERM"));
    return 0;
}
