// The US keyboard as the BIOS keyboard service delivers it: each ASCII byte with its key's scan code.
#pragma once

#include <array>

#include "console/console.h"

namespace selfdoc {

// Every character and control byte (00h-7Fh) with the scan code of the key that types it.
extern const std::array<Key, 128> usKeyboardKeys;

// Modifiers held with a key, as bits: the xterm modifier digit less one.
namespace modifier {
inline constexpr uint8_t shift = 1, alt = 2, ctrl = 4;
}

// A cursor, editing or function key, named by its scan code alone (Up 48h, F1 3Bh, F11 85h),
// pressed with the modifiers: Ctrl, Alt and Shift each give F1-F12 scan codes of their own;
// Ctrl and Alt give the cursor and editing keys theirs, Shift leaves them as they are. Where
// several are held, Ctrl counts before Alt and Alt before Shift. Character 0 always; both
// codes 0 for any other scan code.
Key keyWithModifiers(uint8_t plainScan, uint8_t modifiers);

// Alt with the key of scan code plainScan: character 0 and that scan code, but for the number
// row 1 ... =, which has scan codes of its own (78h-83h).
Key altKey(uint8_t plainScan);

}  // namespace selfdoc
