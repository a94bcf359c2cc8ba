// A launcher between the terminal and a viewer that reports the viewer's peak resident memory.
#include "bench/measured_launch.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace selfdoc::bench {

int launchMeasured(int argc, char** argv) {
    // Four is the least: the launcher itself, the option, the result file and the program.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s %s RESULT_FILE PROGRAM [ARGS...]\n", argv[0], launchOption);
        return 2;
    }
    const char* resultFile = argv[2];
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        // argv ends with a null pointer, so its tail is already a valid argument list for the
        // child.
        execvp(argv[3], argv + 3);
        // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, which is then repeated.
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) return 127;
    if (FILE* out = std::fopen(resultFile, "w")) {
        std::fprintf(out, "%ld\n", usage.ru_maxrss);
        std::fclose(out);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // The shell's convention: death by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

std::vector<std::string> measuredPrefix(const std::string& benchProgram, const std::string& resultFile) {
    return {benchProgram, launchOption, resultFile};
}

// A missing, empty or non-numeric file gives no value.
std::optional<long> readPeakResident(const std::string& resultFile) {
    std::ifstream in(resultFile);
    long kib = 0;
    if (in >> kib) return kib;
    return std::nullopt;
}

}  // namespace selfdoc::bench
