// Runs a program of the host for the DOS tests (DOSBox, mtools).
#include "platform/dos/test/host_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string_view>

// Gives a child process a merged environment and redirected streams, then blocks until it ends.
// The caller's entries go in first, and setIn then keeps out host variables of the same names, so
// no name comes from both sources.
extern char** environ;

namespace selfdoc::test {

namespace {

std::string_view variableName(std::string_view variable) { return variable.substr(0, variable.find('=')); }

bool setIn(const std::vector<std::string>& environment, std::string_view name) {
    for (const std::string& variable : environment)
        if (variableName(variable) == name) return true;
    return false;
}

}  // namespace

int runHostProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::filesystem::path& output) {
    std::vector<std::string> variables;
    // An entry such as "HOME" is left out here, yet setIn still matches its bare name below, so
    // the host's HOME is dropped too.
    for (const std::string& variable : environment)
        if (variable.find('=') != std::string::npos) variables.push_back(variable);
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!setIn(environment, variableName(*entry))) variables.emplace_back(*entry);
    // Pointers are taken only once variables is complete, since a growing vector would move its
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of descriptor 1, so that errors join the output file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace selfdoc::test
