// Puts the terminal's modes back on every way out: the end of the run, signals, crashes and exit.
#pragma once

#include <termios.h>

#include <string_view>

namespace selfdoc {

// From now on every way out restores `original` on fd: SIGTERM, SIGHUP, SIGQUIT, SIGINT and
// the crash signals (then the process dies of the signal as it would have), and exit().
// SIGTSTP restores it too, then stops the process. Signals the process ignores stay ignored.
void guardTerminal(int fd, const termios& original);
// True once after the process was continued (SIGCONT, after SIGTSTP or SIGSTOP): the
// terminal's modes and what it shows are then to be set up again.
bool takeResumed();
// Bytes written to the terminal before its modes are restored on a signal or exit: colours
// off, the cursor shown and below the document.
void setLeaveSequence(std::string_view bytes);
// Restores the modes now if they are still the program's; safe inside a signal handler.
void restoreTerminal();

}  // namespace selfdoc
