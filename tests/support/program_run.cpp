// Programs the tests run: started by fork and exec, and run to their end without a terminal.
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

// Runs a command to its end and collects its status and output. runProgram keeps input and output
// in unlinked temporary files rather than pipes, so a child can write a lot without waiting for a
// reader. It then forks, and child::exec reports a failed exec through a close-on-exec pipe that
// child::execError reads. The parent polls for the exit, kills the process group at the deadline
// and reads the files back.
extern char** environ;

namespace selfdoc::test {

namespace child {

// The pointers reach into the strings themselves, so the vector must stay alive and unchanged
// until exec.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void exec(char* const* argv, char* const* envp, const char* directory, int reportFd) {
    // A signal mask and an ignored SIGPIPE both survive exec, so the test's own settings are
    // undone here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (directory != nullptr && chdir(directory) != 0) {
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    }
    // execvpe looks for argv[0] along the calling process's PATH, not the one in envp, and returns
    // only on failure.
    execvpe(argv[0], argv, envp);
    const int error = errno;
    (void)!write(reportFd, &error, sizeof error);
    _exit(127);
}

std::optional<int> execError(int reportFd, std::chrono::milliseconds deadline) {
    pollfd p{reportFd, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&p, 1, int(deadline.count()))) < 0 && errno == EINTR) {
    }
    if (ready <= 0) return std::nullopt;  // still not run: the waits that follow time out
    int error = 0;
    // A successful exec closes the child's write end and the read gives 0 bytes; a failed one
    // gives a whole errno. The parent must have closed its own write end first, or the pipe would
    // not end.
    const ssize_t n = read(reportFd, &error, sizeof error);
    if (n == ssize_t(sizeof error)) return error;
    return std::nullopt;
}

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    // A child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

}  // namespace child

namespace {

// A file of its own that no name reaches, read back from its start.
int anonymousFile() {
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / "selfdoc-run-XXXXXX").string();
    if (failed) return -1;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    // Without a name the file lives until its last descriptor is closed, so nothing is left to
    // clean up.
    if (fd >= 0) unlink(pattern.c_str());
    return fd;
}

std::string readWhole(int fd) {
    std::string out;
    char buffer[8192];
    // The child wrote through a duplicate that shares this offset, which now stands after the
    // output.
    lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return out;
    }
}

// Without '=' find gives npos and the whole string is the name: "TERM=x" and "TERM" both give
// "TERM", while "TERMINFO=y" stays a different variable.
std::string_view variableName(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// This process's environment with the changes applied.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> variables;
    for (const std::string& variable : changes)
        if (variable.find('=') != std::string::npos) variables.push_back(variable);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = variableName(*entry);
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const std::string& change) { return variableName(change) == name; });
        if (!changed) variables.emplace_back(*entry);
    }
    return variables;
}

bool writeWhole(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    // The child reads through the same offset, so it must be back at the start.
    return lseek(fd, 0, SEEK_SET) == 0;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& command, const RunOptions& options) {
    ProgramRun result;
    const int in = anonymousFile();
    const int out = options.outputFile.empty()
                        ? anonymousFile()
                        : open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // One shared descriptor means one offset, so the two streams follow each other in the order
    // written instead of overwriting.
    const int err = options.errorIntoOutput ? out : anonymousFile();
    int report[2] = {-1, -1};
    if (command.empty() || in < 0 || out < 0 || err < 0 || !writeWhole(in, options.input) ||
        pipe2(report, O_CLOEXEC) != 0) {
        result.standardError = "cannot set up the run";
    } else {
        std::vector<std::string> args = command;
        std::vector<char*> argv = child::pointersTo(args);
        std::vector<std::string> variables = environmentWith(options.environment);
        std::vector<char*> envp = child::pointersTo(variables);
        const char* directory = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
        const pid_t pid = fork();
        if (pid == 0) {
            // The new session has no controlling terminal, and its process group bears the child's
            // pid, which kill(-pid) relies on.
            setsid();
            // The originals are close-on-exec; the copies made by dup2 are not and stay open in
            // the program.
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            child::exec(argv.data(), envp.data(), directory, report[1]);
        }
        close(report[1]);
        report[1] = -1;
        if (pid < 0) {
            result.standardError = "cannot start " + command[0];
        } else {
            // After a failed exec the child still exits, so the result has status 127 together
            // with this reason.
            if (const std::optional<int> error = child::execError(report[0], options.deadline))
                result.standardError = "cannot run " + command[0] + ": " + std::strerror(*error);
            const auto giveUp = std::chrono::steady_clock::now() + options.deadline;
            int status = 0;
            pid_t done = 0;
            while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (done == pid) {
                result.status = child::statusOf(status);
            } else {
                kill(-pid, SIGKILL);
                // The group does not exist yet if the child has not reached setsid, so the pid is
                // signalled as well.
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            // Read after a kill too: output up to the deadline is kept while status stays empty.
            if (options.outputFile.empty()) result.standardOutput = readWhole(out);
            if (!options.errorIntoOutput) result.standardError += readWhole(err);
        }
    }
    for (int fd : {in, out, report[0]}) if (fd >= 0) close(fd);
    if (err >= 0 && err != out) close(err);
    return result;
}

}  // namespace selfdoc::test
