// The US keyboard as the BIOS keyboard service delivers it: each ASCII byte with its key's scan code.
#pragma once

#include <array>

#include "console/console.h"

namespace selfdoc {

// Every character and control byte (00h-7Fh) with the scan code of the key that types it.
extern const std::array<Key, 128> usKeyboardKeys;

}  // namespace selfdoc
