// The Windows console's key events as the BIOS keyboard of a US layout delivers them. Plain
// integers only, so that the translation is tested on any system.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console.h"

namespace selfdoc::windows {

// The bits of a key event's control key state that the translation reads, as the console sets them.
namespace modifier {
inline constexpr uint32_t rightAlt = 0x0001;
inline constexpr uint32_t leftAlt = 0x0002;
inline constexpr uint32_t rightCtrl = 0x0004;
inline constexpr uint32_t leftCtrl = 0x0008;
inline constexpr uint32_t shift = 0x0010;
}  // namespace modifier

// One key-down event: the virtual key, the PC scan code, the UTF-16 character (0 for none)
// and the control key state.
struct ConsoleKey {
    uint16_t virtualKey;
    uint16_t scan;
    char16_t character;
    uint32_t modifiers;
};

// The BIOS key for a key press, or nothing for a press that gives none: a modifier alone,
// an event without a scan code or character, a character code page 437 lacks.
std::optional<Key> biosKeyFor(const ConsoleKey& event);

}  // namespace selfdoc::windows
