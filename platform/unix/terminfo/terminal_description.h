// The description of the terminal the viewer runs on: its installed terminfo entry, or the
// built-in one where there is none.
#pragma once

#include <cstdint>

#include "platform/unix/terminfo/entry.h"

namespace selfdoc {

// False where TERM says there is no screen to draw on: unset, empty or "dumb".
bool isScreenTerminalType(const char* term);

enum class DescriptionSource : uint8_t { installed, builtIn };

// Reads the description of `term` from the terminfo databases; where none is installed, or
// the one found is damaged, the built-in one stands in.
DescriptionSource loadTerminalDescription(const char* term);

// The loaded description (empty before loadTerminalDescription).
const TerminfoEntry& terminalDescription();

}  // namespace selfdoc
