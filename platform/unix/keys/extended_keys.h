// The keys terminfo knows only by extended names, in one table: the cursor and editing keys
// with modifiers (kUP, kUP2 ... kUP8) and the rest of the keypad (kpADD). Their key codes
// follow the standard ones and say which key and which modifiers, so that a code becomes its
// BIOS key without its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace selfdoc {

// The extended name of the key with this index ("kUP5", "kpADD"), its characters followed by
// a NUL; empty past the last.
std::string_view extendedKeyName(size_t index);
// The key code the reader gives the key with this index.
int32_t extendedKeyCode(size_t index);
// The BIOS key of an extended key code; none for any other code.
std::optional<Key> keyForExtendedCode(int32_t keyCode);

}  // namespace selfdoc
