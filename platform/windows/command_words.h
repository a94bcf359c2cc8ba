// A Windows command line read into words as the C run-time reads it, for a program that
// starts without the run-time: plain text in, so that the rules are tested on any system.
#pragma once

#include <cstddef>

namespace selfdoc::windows {

// Splits line (changed in place) into at most `room` words, each then ended by a zero, and
// gives their count. words[0] is the program as run: a quote only opens or closes a quoted
// part there. In the arguments, blanks outside quotes part the words; 2n backslashes and a
// quote are n backslashes and a quote that opens or closes, 2n+1 and a quote are n and a
// quote kept; two quotes inside a quoted part are one quote kept; other backslashes are kept.
size_t splitCommandLine(char* line, char** words, size_t room);

// The program's name without its folder: what follows the last \, / or :.
const char* programBaseName(const char* path);

}  // namespace selfdoc::windows
