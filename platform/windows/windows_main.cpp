// The Windows viewer's entry: checks the image, then shows it on the console.
#include <windows.h>

#include "console/video_buffer.h"
#include "document/document_image.h"
#include "platform/shared/data_space.h"
#include "platform/shared/short_text.h"
#include "platform/windows/console_key_port.h"
#include "platform/windows/console_window.h"
#include "platform/windows/windows_files.h"
#include "viewer/loop/command_loop.h"
#include "viewer/viewer_state.h"

namespace {

uint8_t space[selfdoc::dataSpaceSize];

// The program as run, without its folder, from the command line's first word: what the size notice names.
const char* programName(char* commandLine) {
    const bool quoted = *commandLine == '"';
    char* word = commandLine + (quoted ? 1 : 0);
    char* end = word;
    while (*end != 0 && (quoted ? *end != '"' : *end != ' ' && *end != '\t')) ++end;
    *end = 0;
    const char* name = word;
    for (const char* c = word; *c != 0; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    return *name != 0 ? name : "selfdoc";
}

int refuse(const char* why) {
    char line[200];
    selfdoc::ShortText text(line, sizeof line);
    text.add("selfdoc: ").add(why).add("\r\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, DWORD(text.length()), &written, nullptr);
    return 1;
}

}  // namespace

// The whole program: it needs none of the C run-time's start-up (no arguments, no constructors).
int run() {
    using namespace selfdoc;
    using namespace selfdoc::windows;
    copyDataSpace(space);
    const DocumentImage image(space);
    if (const ImageProblem problem = validateImage(image); problem != ImageProblem::none)
        return refuse(describeImageProblem(problem));

    ConsoleWindow window(programName(GetCommandLineA()));
    if (const char* problem = window.open(); problem != nullptr) return refuse(problem);
    VideoBuffer video;
    ConsoleKeyPort keys(window, video);
    if (const char* problem = keys.open(); problem != nullptr) return refuse(problem);
    WindowsFiles files;
    Viewer viewer(image, video, keys, files);
    runCommandLoop(viewer);
    window.close(video);
    return 0;
}

// The entry the linker is given in place of the C run-time's.
extern "C" [[noreturn]] void selfdocEntry() { ExitProcess(UINT(run())); }
