// The viewer's command line as Windows hands it to the program.
#include "platform/windows/windows_command_line.h"

#include <windows.h>

#include "platform/windows/command_words.h"

namespace selfdoc::windows {

namespace {

// A command line holds at most 32767 UTF-16 units, each at most 3 bytes of UTF-8, and at
// most one word in two of its characters.
constexpr size_t longestLine = 32767;
char line[3 * longestLine + 1];
char* words[longestLine / 2 + 2];

}  // namespace

CommandLine readWindowsCommandLine() {
    if (WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, line, int(sizeof line), nullptr, nullptr) == 0)
        line[0] = 0;
    const size_t count = splitCommandLine(line, words, sizeof words / sizeof words[0]);
    return readArguments(programBaseName(words[0]), int(count) - 1, words + 1);
}

}  // namespace selfdoc::windows
