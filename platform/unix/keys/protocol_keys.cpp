// The keys as the progressive keyboard protocol's first level sends them: CSI code ; modifiers u.
#include "platform/unix/keys/protocol_keys.h"

#include <cstdint>

#include "console/us_keyboard.h"
#include "platform/unix/keys/key_translation.h"

namespace selfdoc {

namespace {

constexpr uint32_t escapeCode = 27, tabCode = 9;
constexpr uint32_t shift = 1, alt = 2, ctrl = 4;  // the lock keys' bits above them are left aside
constexpr uint32_t firstKeypadCode = 57399;
// Keypad 0-9 . / * - + Enter = , and its arrows, as the final bytes of Esc O that give the same keys.
constexpr std::string_view keypadFinals = "pqrstuvwxynojmkMXlDCAB";
// Then PgUp PgDn Home End Ins Del and the centre (Begin): scan codes, character code 0.
constexpr std::string_view keypadScans = "\x49\x51\x47\x4F\x52\x53\x4C";

}  // namespace

Key keyForProtocolParameters(std::string_view parameters) {
    uint32_t numbers[2] = {0, 1};
    size_t field = 0;
    for (const char c : parameters) {
        if (c == ';' && field == 0) {
            field = 1;
            numbers[1] = 0;
        } else if (c >= '0' && c <= '9' && numbers[field] < 1000000) {
            numbers[field] = numbers[field] * 10 + uint32_t(c - '0');
        } else {
            return unknownKey;  // fields of the protocol's later levels
        }
    }
    const uint32_t code = numbers[0];
    const uint32_t held = numbers[1] > 0 ? (numbers[1] - 1) & (shift | alt | ctrl) : 0;
    if (code >= firstKeypadCode) {
        const size_t index = code - firstKeypadCode;
        if (index < keypadFinals.size()) return keyForKeypadFinal(char32_t(keypadFinals[index]));
        if (index - keypadFinals.size() < keypadScans.size())
            return {0x00, uint8_t(keypadScans[index - keypadFinals.size()])};
        return unknownKey;
    }
    if (code == escapeCode) return usKeyboardKeys[escapeCode];
    if (code == tabCode && (held & shift) != 0) return {0x00, 0x0F};  // Shift+Tab, as Esc [ Z
    char32_t character = char32_t(code);
    // Ctrl with a letter or @ [ \ ] ^ _ gives its control code, as the legacy bytes do.
    if ((held & ctrl) != 0 && code >= '@' && code <= 'z' && (code <= '_' || code >= 'a')) character = code & 0x1F;
    return (held & alt) != 0 ? keyForAltCharacter(character) : keyForCharacter(character);
}

}  // namespace selfdoc
