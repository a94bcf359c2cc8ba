// The printer ports LPT1 and LPT2: a job handed to the spooler's client lp on its standard input.
#include "platform/unix/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>

#include "platform/shared/short_text.h"

namespace selfdoc {

namespace {

// The job a signal that ends the viewer ends first; plain data, as signal handlers read it.
struct RunningJob {
    volatile sig_atomic_t pid = 0;        // lp, the leader of its process group; 0: none
    volatile sig_atomic_t inputDone = 0;  // lp has the whole job and may hand it on
    Deadline deadline = 0;
    struct sigaction before[4]{};
};
RunningJob runningJob;
constexpr std::array<int, 4> endingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The destination named in the environment, or nullptr; an empty value names none.
const char* destinationFor(int port) {
    const char* destination = std::getenv(port == 1 ? "SELFDOC_LPT1" : "SELFDOC_LPT2");
    return destination != nullptr && *destination != 0 ? destination : nullptr;
}

// Moves fd above the standard descriptors, so lp's standard input is never one of
// them by accident (a test run without standard input hands out descriptor 0 first).
int aboveStandardDescriptors(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

bool closeOnExec(int fd) { return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0; }

// A pipe whose two ends are close-on-exec and above the standard descriptors.
bool jobPipe(int& readEnd, int& writeEnd) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    readEnd = closeOnExec(fds[0]) ? aboveStandardDescriptors(fds[0]) : (close(fds[0]), -1);
    writeEnd = closeOnExec(fds[1]) ? aboveStandardDescriptors(fds[1]) : (close(fds[1]), -1);
    if (readEnd >= 0 && writeEnd >= 0) return true;
    if (readEnd >= 0) close(readEnd);
    if (writeEnd >= 0) close(writeEnd);
    return false;
}

// In the child: lp's descriptors, signals and session; a failure's errno goes to report.
[[noreturn]] void execLp(int readEnd, int messagesEnd, char* const* arguments, int report) {
    int failure = 0;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (dup2(readEnd, STDIN_FILENO) < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0 ||
        dup2(messagesEnd, STDERR_FILENO) < 0)
        failure = errno;
    // No controlling terminal: a spooler asking for a password cannot make lp prompt on the screen.
    if (failure == 0 && setsid() < 0) failure = errno;
    if (failure == 0) {
        // The viewer's handlers would run on its memory, which the child shares until exec.
        for (int number = 1; number < NSIG; ++number) {
            struct sigaction action {};
            if (sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_DFL) continue;
            if (action.sa_handler == SIG_IGN && number != SIGPIPE) continue;
            action.sa_handler = SIG_DFL;
            sigaction(number, &action, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execvp("lp", arguments);
        failure = errno;
    }
    while (write(report, &failure, sizeof failure) < 0 && errno == EINTR) {
    }
    _exit(127);
}

// lp's standard input is the job's pipe and its standard error the messages' pipe; what it
// prints on standard output goes nowhere, as it would land on the screen. lp gets the usual
// signal dispositions (the viewer ignores SIGPIPE) and an empty mask. Started by vfork and exec,
// as posix_spawn's file actions bring malloc into a static viewer and fork the C library's
// thread locks; the child only makes system calls until exec.
pid_t spawnLp(int readEnd, int messagesEnd, const char* destination, int& error) {
    std::array<char*, 7> arguments{const_cast<char*>("lp"), const_cast<char*>("-s"), const_cast<char*>("-o"),
                                   const_cast<char*>("raw"), nullptr, nullptr, nullptr};
    if (destination != nullptr) {
        arguments[4] = const_cast<char*>("-d");
        arguments[5] = const_cast<char*>(destination);
    }
    // The child tells why it could not run lp on a pipe that exec closes.
    int report[2];
    if (pipe(report) != 0) {
        error = errno;
        return -1;
    }
    if (!closeOnExec(report[0]) || !closeOnExec(report[1])) {
        error = errno;
        close(report[0]);
        close(report[1]);
        return -1;
    }
    // No handler of the viewer's runs in the child before exec.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const pid_t pid = vfork();
    if (pid == 0) {
        close(report[0]);
        execLp(readEnd, messagesEnd, arguments.data(), report[1]);
    }
    error = pid < 0 ? errno : 0;
    // Known to the signal handlers before any signal can come.
    if (pid > 0 && runningJob.pid == 0) runningJob.pid = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(report[1]);
    if (pid > 0) {
        int failure = 0;
        ssize_t got;
        while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
        }
        if (got == ssize_t(sizeof failure)) {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (runningJob.pid == pid) runningJob.pid = 0;
            error = failure;
        }
    }
    close(report[0]);
    return error != 0 ? -1 : pid;
}

int millisecondsLeft(Deadline deadline) {
    const Deadline left = deadline - monotonicMilliseconds();
    return left <= 0 ? 0 : int(std::min<Deadline>(left, 60'000));
}

void sleepFor(int milliseconds) {
    timespec wait{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1'000'000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// True once lp has ended (or is no child to wait for); status gets its wait status, or 0.
bool reaped(pid_t pid, int options, int& status) {
    for (;;) {
        status = 0;
        const pid_t result = waitpid(pid, &status, options);
        if (result == pid) return true;
        if (result == 0) return false;
        if (errno != EINTR) return true;
    }
}

// lp and whatever it started, stopped for good.
void stopJob(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

// On a signal that ends the viewer: lp hands on a whole job until the deadline, or is stopped
// (an incomplete job is never queued); then the signal goes on as it would have.
void endJobOnSignal(int signal) {
    const int savedErrno = errno;
    if (const pid_t pid = runningJob.pid; pid > 0) {
        int status = 0;
        bool ended = false;
        while (runningJob.inputDone && !(ended = reaped(pid, WNOHANG, status)) && millisecondsLeft(runningJob.deadline) > 0)
            sleepFor(5);
        stopJob(pid);
        if (!ended) reaped(pid, 0, status);
        runningJob.pid = 0;
    }
    for (size_t k = 0; k < endingSignals.size(); ++k)
        if (endingSignals[k] == signal) sigaction(signal, &runningJob.before[k], nullptr);
    raise(signal);  // not blocked here (SA_NODEFER)
    errno = savedErrno;
}

// The ending signals end the job first, from now until releaseJob; ignored ones stay ignored.
void guardJob(Deadline deadline) {
    runningJob.deadline = deadline;
    runningJob.inputDone = 0;
    struct sigaction action {};
    action.sa_handler = endJobOnSignal;
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (size_t k = 0; k < endingSignals.size(); ++k) {
        sigaction(endingSignals[k], nullptr, &runningJob.before[k]);
        if (runningJob.before[k].sa_handler != SIG_IGN) sigaction(endingSignals[k], &action, nullptr);
    }
}

void releaseJob() {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : endingSignals) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    runningJob.pid = 0;
    for (size_t k = 0; k < endingSignals.size(); ++k) sigaction(endingSignals[k], &runningJob.before[k], nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// "what (detail more)"
void say(SpoolerProblem& problem, const char* what, const char* detail, const char* more = "") {
    ShortText(problem.data(), problem.size()).add(what).add(" (").add(detail).add(more).add(')');
}

// The first line lp wrote to its standard error, or empty.
void firstMessageLine(int messages, char* line, size_t size) {
    ssize_t n;
    do {
        n = read(messages, line, size - 1);
    } while (n < 0 && errno == EINTR);
    line[n > 0 ? n : 0] = 0;
    line[std::strcspn(line, "\r\n")] = 0;
}

}  // namespace

Deadline monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Deadline(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::optional<SpoolerJob> startSpoolerJob(int port, Deadline deadline, SpoolerProblem& problem) {
    problem[0] = 0;
    const char* destination = destinationFor(port);
    if (destination == nullptr && port != 1) {
        say(problem, "no printer", "SELFDOC_LPT2 names none");
        return std::nullopt;
    }
    // lp may end without reading its input; the viewer then sees EPIPE, never the signal.
    signal(SIGPIPE, SIG_IGN);
    int readEnd = -1, writeEnd = -1;
    if (!jobPipe(readEnd, writeEnd)) {
        say(problem, "no printer", std::strerror(errno));
        return std::nullopt;
    }
    int messagesRead = -1, messagesWrite = -1;
    if (!jobPipe(messagesRead, messagesWrite)) {
        say(problem, "no printer", std::strerror(errno));
        close(readEnd);
        close(writeEnd);
        return std::nullopt;
    }
    int error = 0;
    // The viewer prints one job at a time; one started while another runs is not guarded.
    const bool guarded = runningJob.pid == 0;
    if (guarded) guardJob(deadline);
    const pid_t pid = spawnLp(readEnd, messagesWrite, destination, error);
    close(readEnd);
    close(messagesWrite);
    if (pid < 0) {
        if (guarded) releaseJob();
        say(problem, "no printer", "lp cannot be started: ", std::strerror(error));
        close(writeEnd);
        close(messagesRead);
        return std::nullopt;
    }
    // Writes wait for room in the pipe only until the job's deadline.
    fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
    fcntl(messagesRead, F_SETFL, fcntl(messagesRead, F_GETFL) | O_NONBLOCK);
    return SpoolerJob{pid, writeEnd, messagesRead};
}

bool writeSpoolerJob(const SpoolerJob& job, const uint8_t* bytes, size_t count, Deadline deadline) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(job.input, bytes + done, count - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int wait = millisecondsLeft(deadline);
            if (wait == 0) return false;
            pollfd room{job.input, POLLOUT, 0};
            poll(&room, 1, wait);
            continue;
        }
        return false;
    }
    return true;
}

bool finishSpoolerJob(const SpoolerJob& job, Deadline deadline, SpoolerProblem& problem) {
    problem[0] = 0;
    close(job.input);
    const bool guarded = runningJob.pid == job.pid;
    if (guarded) runningJob.inputDone = 1;
    int step = 1;
    int status = 0;
    bool ended = true;
    while (!reaped(job.pid, WNOHANG, status)) {
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            stopJob(job.pid);
            reaped(job.pid, 0, status);
            ended = false;
            break;
        }
        sleepFor(std::min(step, left));
        step = std::min(step * 2, 20);
    }
    if (guarded) releaseJob();
    char message[120];
    firstMessageLine(job.messages, message, sizeof message);
    close(job.messages);
    if (!ended) {
        say(problem, "the printer did not answer in time", "lp was stopped");
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (message[0] != 0) {
        say(problem, "no printer", message);
    } else {
        char ending[48];
        if (WIFEXITED(status))
            ShortText(ending, sizeof ending).add("lp ended with status ").addNumber(uint32_t(WEXITSTATUS(status)));
        else
            ShortText(ending, sizeof ending).add("lp ended by signal ").addNumber(uint32_t(WTERMSIG(status)));
        say(problem, "the printer took nothing", ending);
    }
    return false;
}

}  // namespace selfdoc
