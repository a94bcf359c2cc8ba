// The Windows viewer's entry: reads its command line, checks the image, then shows it on the
// console, or writes the text where standard output is a file or a pipe.
#include <windows.h>

#include <optional>

#include "console/video_buffer.h"
#include "document/document_image.h"
#include "platform/shared/data_space.h"
#include "platform/shared/file_policy.h"
#include "platform/shared/line_break_count.h"
#include "platform/shared/readable_text.h"
#include "platform/shared/short_text.h"
#include "platform/shared/text_as_read.h"
#include "platform/shared/viewer_options.h"
#include "platform/windows/console_key_port.h"
#include "platform/windows/console_window.h"
#include "platform/windows/handle_text.h"
#include "platform/windows/windows_command_line.h"
#include "platform/windows/windows_files.h"
#include "viewer/loop/command_loop.h"
#include "viewer/viewer_state.h"

namespace {

using namespace selfdoc;
using namespace selfdoc::windows;

HANDLE standardOutput() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// A message on standard error, one line: "PROGRAM: why", the name shown without controls.
int refuse(const char* program, const char* why) {
    char name[80];
    ShortText(name, sizeof name).addShown(program, 64);
    HandleText out(GetStdHandle(STD_ERROR_HANDLE));
    if (out.text(name) && out.text(": ") && out.text(why)) out.lineEnd();
    return 1;
}

// The options that answer without the document: their status, or nothing for a run that shows it.
std::optional<int> answerOptions(const CommandLine& line) {
    switch (line.action) {
    case CommandLine::Action::help: {
        HandleText out(standardOutput());
        writeHelp(out, line.program);
        return 0;
    }
    case CommandLine::Action::version: {
        HandleText out(standardOutput());
        writeVersion(out);
        return 0;
    }
    case CommandLine::Action::usageError: {
        HandleText out(GetStdHandle(STD_ERROR_HANDLE));
        writeUsageError(out, line);
        return 2;
    }
    case CommandLine::Action::show:
    case CommandLine::Action::showRaw:
        break;
    }
    return std::nullopt;
}

// A standard output that is there and no console: a file, a pipe or a device.
bool outputRedirected() {
    const HANDLE output = standardOutput();
    return output != nullptr && output != INVALID_HANDLE_VALUE && !isConsole(output);
}

// The text as it reads, for a standard output that is no console.
int writeReaderText(const DocumentImage& image) {
    HandleText out(standardOutput());
    return writeTextAsRead(image, out) && out.flush() ? 0 : 1;
}

// T gives a file the text as Windows reads it, UTF-8 with CR LF; a printer port gets the
// carried bytes.
bool writesReadableText(const char* name) { return printerPortNumber(name) == 0; }

int showOnConsole(const DocumentImage& image, const char* program) {
    ConsoleWindow window(program);
    if (const char* problem = window.open(); problem != nullptr) return refuse(program, problem);
    VideoBuffer video;
    ConsoleKeyPort keys(window, video);
    if (const char* problem = keys.open(); problem != nullptr) return refuse(program, problem);
    WindowsFiles windowsFiles;
    ReadableTextFiles<WindowsFiles> files(windowsFiles, true, writesReadableText);
    Viewer viewer(image, video, keys, files);
    runCommandLoop(viewer);
    window.close(video);
    return 0;
}

}  // namespace

// The whole program: it needs none of the C run-time's start-up (its own command line reader, no constructors).
int run() {
    const CommandLine line = readWindowsCommandLine();
    if (const std::optional<int> status = answerOptions(line)) return *status;
    const DocumentImage image(storedDataSpace());
    if (const ImageProblem problem = validateImage(image, lineBreaksInBlocks); problem != ImageProblem::none)
        return refuse(line.program, describeImageProblem(problem));
    // The text exactly as carried, as T writes it.
    if (line.action == CommandLine::Action::showRaw)
        return writeAllTo(standardOutput(), image.text(), image.textLength()) ? 0 : 1;
    if (outputRedirected()) return writeReaderText(image);
    return showOnConsole(image, line.program);
}

// The entry the linker is given in place of the C run-time's.
extern "C" [[noreturn]] void selfdocEntry() { ExitProcess(UINT(run())); }
