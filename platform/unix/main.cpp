// The Unix viewer's entry: checks the image, then shows it on the terminal.
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "platform/unix/posix_files.h"
#include "platform/unix/terminal_key_port.h"
#include "platform/unix/terminal_screen.h"
#include "console/video_buffer.h"
#include "document/document_image.h"
#include "viewer/command_loop.h"
#include "platform/unix/data_space.h"
#include "viewer/viewer_state.h"

namespace {

uint8_t space[selfdoc::dataSpaceSize];

// Standard output is not a terminal: the text goes there unchanged, as a pager does it.
int writeDocumentText(const selfdoc::DocumentImage& image) {
    const uint8_t* text = image.text();
    size_t left = image.textLength();
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, text, left);
        if (n <= 0) return 1;
        text += n;
        left -= size_t(n);
    }
    return 0;
}

}  // namespace

int main() {
    using namespace selfdoc;
    copyDataSpace(space);
    const DocumentImage image(space);
    if (const ImageProblem problem = validateImage(image); problem != ImageProblem::none) {
        std::fprintf(stderr, "selfdoc: %s\n", describeImageProblem(problem));
        return 1;
    }
    if (!isatty(STDOUT_FILENO)) return writeDocumentText(image);

    std::setlocale(LC_ALL, "");
    TerminalScreen screen;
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
    return 0;
}
