// Runs a program of the host for the DOS tests (DOSBox, mtools): no shell, standard input from
// /dev/null, standard output and error into one file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace selfdoc::test {

// The program's exit status, or -1 when it could not be started or did not exit.
// `environment` replaces the host's variables of the same names and adds the others; an entry
// without '=' takes that variable away.
int runHostProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::filesystem::path& output);

}  // namespace selfdoc::test
