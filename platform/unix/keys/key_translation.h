// The terminal's keys as the BIOS keyboard of a US layout delivers them: character and scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace selfdoc {

// What the terminal gives for a key press, one piece at a time: a byte, or a key code that
// terminfo recognised in a sequence (keyUp, keyF(1), ... of key_codes.h).
struct TerminalInput {
    enum class Kind : uint8_t { character, keyCode };
    Kind kind;
    int32_t value;

    friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

// The input that follows the first piece of a key: what has already arrived, without waiting.
class InputQueue {
public:
    virtual std::optional<TerminalInput> takeWaiting() = 0;
    virtual void putBack(TerminalInput input) = 0;

protected:
    ~InputQueue() = default;
};

// A key that no command and no input field takes (as Ctrl+Break: both codes 0).
inline constexpr Key unknownKey{0x00, 0x00};

// A typed character or control byte (00h-7Fh) with its key's scan code; a character beyond
// ASCII as its code page 437 code without one; any other character is unknownKey.
Key keyForCharacter(char32_t character);
// The character typed with Alt (sent by the terminal as Esc and the character).
Key keyForAltCharacter(char32_t character);
// A standard key code (arrows, function keys, keypad): key_codes.h.
Key keyForKeyCode(int32_t keyCode);
// The last byte of Esc O x, the keypad in application mode, where terminfo has no name for it.
Key keyForKeypadFinal(char32_t final);

// Turns one key press into a BIOS key: first is what arrived; Esc is followed up in `more`
// to tell Esc from Alt+key and to swallow sequences that terminfo did not recognise, and a
// UTF-8 character is read whole, so that it is one key.
Key decodeKey(TerminalInput first, InputQueue& more);

}  // namespace selfdoc
