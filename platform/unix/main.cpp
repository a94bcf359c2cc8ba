// The Unix viewer's entry: checks the image, then shows it on the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/unix/builtin_description.h"
#include "platform/unix/command_line.h"
#include "platform/unix/posix_files.h"
#include "platform/unix/reader_text.h"
#include "platform/unix/terminal_description.h"
#include "platform/unix/terminal_key_port.h"
#include "platform/unix/terminal_screen.h"
#include "platform/unix/write_all.h"
#include "console/video_buffer.h"
#include "document/document_image.h"
#include "viewer/command_loop.h"
#include "platform/shared/data_space.h"
#include "viewer/viewer_state.h"

namespace {

uint8_t space[selfdoc::dataSpaceSize];

// The text exactly as carried, as T writes it.
int writeRawText(const selfdoc::DocumentImage& image) {
    return selfdoc::writeAll(STDOUT_FILENO, image.text(), image.textLength()) ? 0 : 1;
}

// Said once the screen is given back, so that it stays in sight.
void noteBuiltInDescription(const char* term) {
    std::fprintf(stderr,
                 "selfdoc: no terminal description for \"%s\" was found, so a built-in %s one was assumed; "
                 "install the right one (Debian: apt install ncurses-term; or from a machine that has it: "
                 "infocmp -x %s | ssh HOST tic -x -)\n",
                 term, selfdoc::builtInDescriptionName, term);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    const CommandLine line = readCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::help:
        printHelp(stdout, line.program);
        return 0;
    case CommandLine::Action::version:
        std::printf("selfdoc %s\n", SELFDOC_VERSION);
        return 0;
    case CommandLine::Action::usageError:
        printUsageError(stderr, line);
        return 2;
    case CommandLine::Action::show:
    case CommandLine::Action::showRaw:
        break;
    }
    copyDataSpace(space);
    const DocumentImage image(space);
    if (const ImageProblem problem = validateImage(image); problem != ImageProblem::none) {
        std::fprintf(stderr, "selfdoc: %s\n", describeImageProblem(problem));
        return 1;
    }
    if (line.action == CommandLine::Action::showRaw) return writeRawText(image);
    // Standard output is not a terminal, or a terminal without a screen to draw on: the text
    // goes there as it reads, as a pager does it.
    if (!isatty(STDOUT_FILENO) || !isScreenTerminalType(std::getenv("TERM")))
        return writeReaderText(STDOUT_FILENO, image, localeGlyphSet()) ? 0 : 1;

    TerminalScreen screen(line.program);
    if (const char* problem = screen.open(); problem != nullptr) {
        std::fprintf(stderr, "selfdoc: %s\n", problem);
        return 1;
    }
    VideoBuffer video;
    TerminalKeyPort keys(screen, video);
    PosixFiles files;
    Viewer viewer(image, video, keys, files);
    runCommandLoop(viewer);
    screen.close(video);
    if (screen.assumedBuiltInDescription()) noteBuiltInDescription(std::getenv("TERM"));
    return 0;
}
