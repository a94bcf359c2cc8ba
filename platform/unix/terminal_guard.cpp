// Puts the terminal's modes back on every way out: the end of the run, signals, crashes and exit.
#include "platform/unix/terminal_guard.h"
#include "platform/unix/write_all.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace selfdoc {

namespace {

// The guard is reached from signal handlers, so its state is plain data set up front; all
// zero at first, so that it takes no room in the static viewer's file.
struct Guard {
    int fd = 0;  // while armed
    termios original{};
    std::array<char, 256> leave{};
    size_t leaveLength = 0;
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t resumed = 0;
};
Guard guard;

constexpr std::array<int, 9> fatalSignals{SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV,
                                          SIGBUS,  SIGFPE, SIGILL,  SIGABRT};
std::array<struct sigaction, NSIG> previousActions{};

void leaveOnSignal(int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    // Die of the signal as before (or hand it to whoever handled it before us).
    sigaction(signal, &previousActions[size_t(signal)], nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    errno = savedErrno;
}

// Run by exit() from the program's own list of destructors: atexit() would bring the C
// library's allocator into the static viewer.
__attribute__((destructor)) void restoreAtExit() { restoreTerminal(); }

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Stop with the terminal as the shell expects it; the key wait sets it up again when the
// process goes on.
void stopOnSignal(int signal) {
    const int savedErrno = errno;
    if (guard.armed) {
        writeAll(guard.fd, guard.leave.data(), guard.leaveLength);
        tcsetattr(guard.fd, TCSANOW, &guard.original);
    }
    install(signal, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);  // stops here until continued; in an orphaned process group it does not stop
    install(signal, stopOnSignal);
    guard.resumed = 1;
    errno = savedErrno;
}

// Without SA_RESTART, so that a key wait in poll() returns and can redraw.
void noteResume(int) { guard.resumed = 1; }

bool ignored(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN;
}

}  // namespace

void guardTerminal(int fd, const termios& original) {
    guard.fd = fd;
    guard.original = original;
    guard.armed = 1;
    for (int signal : fatalSignals) {
        if (ignored(signal)) continue;
        sigaction(signal, nullptr, &previousActions[size_t(signal)]);
        install(signal, leaveOnSignal);
    }
    // Stopping (Ctrl+Z) gives the terminal back first, and takes it again on SIGCONT.
    if (!ignored(SIGTSTP)) install(SIGTSTP, stopOnSignal);
    install(SIGCONT, noteResume);
}

bool takeResumed() {
    if (!guard.resumed) return false;
    guard.resumed = 0;
    return true;
}

void setLeaveSequence(std::string_view bytes) {
    guard.leaveLength = std::min(bytes.size(), guard.leave.size());
    if (guard.leaveLength > 0) std::memcpy(guard.leave.data(), bytes.data(), guard.leaveLength);
}

void restoreTerminal() {
    if (!guard.armed) return;
    guard.armed = 0;
    writeAll(guard.fd, guard.leave.data(), guard.leaveLength);
    tcsetattr(guard.fd, TCSANOW, &guard.original);
}

}  // namespace selfdoc
