// A viewer under measurement: how to start it in the benchmark's terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/key_script.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::bench {

struct Program {
    std::string label;  // "selfdoc", "less"
    ViewerKind kind = ViewerKind::selfdoc;
    std::vector<std::string> command;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string term = "xterm-256color";
    bool keyboardProtocol = false;               // the terminal speaks the progressive keyboard protocol
    std::optional<uint32_t> defaultBackground;   // 0xRRGGBB, told to a viewer that asks (OSC 11)
    std::vector<std::pair<e2e::Key, std::string>> keyStrings;  // keys the terminal type sends its own way
};

// selfdoc: the packed viewer on its own. less: the text file, keeping the screen and cutting long lines.
Program selfdocProgram(const std::string& viewer);
Program lessProgram(const std::string& textFile);
// most: the text file, with no initialisation file read.
Program mostProgram(const std::string& textFile);

// The same terminal for every run: 80 x 25, the program's terminal type, standard error off the screen.
// `prefix` goes before the program's command (a launcher, valgrind).
e2e::TerminalOptions terminalFor(const Program& program, const std::vector<std::string>& prefix,
                                 e2e::Milliseconds quietTime);

}  // namespace selfdoc::bench
