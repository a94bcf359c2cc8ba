// Two viewers in terminals of their own, given the same keys: whether they show the same screens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {

// The scenarios every face plays, read once.
const std::vector<test::Scenario>& sharedScenarios();

// The bytes an xterm sends for a BIOS key; none for a key it has no bytes for (Ctrl+Break).
std::optional<std::string> xtermBytesFor(selfdoc::Key key);
// Whether a terminal can send every key.
bool typeable(const std::vector<selfdoc::Key>& keys);

// Every cell's character and look.
std::string cellsOf(const Terminal& t);

// Sends the keys to both viewers, then Esc until each ends. Empty when both showed the same
// screen first, after every key and at the end, and ended with the same status; else what
// differed. Either may lag (one under an emulator by seconds): both are read again until they
// agree, for a while.
std::string playOnBoth(const std::vector<selfdoc::Key>& keys, Terminal& reference, Terminal& other);

}  // namespace selfdoc::e2e
