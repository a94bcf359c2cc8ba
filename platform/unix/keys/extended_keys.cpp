// The keys terminfo knows only by extended names, and the key codes that stand for them.
#include "platform/unix/keys/extended_keys.h"

#include <array>

#include "console/scan_codes.h"
#include "console/us_keyboard.h"
#include "platform/shared/short_text.h"
#include "platform/unix/keys/key_codes.h"

namespace selfdoc {

namespace {

// Names in place, not by address: fewer constants in the static viewer.
struct ModifiedBase {
    char name[5];
    uint8_t plainScan;
};

// Each takes the xterm modifier digit 2-8 (1 plus Shift 1, Alt 2, Ctrl 4); no digit is the
// key alone.
constexpr std::array<ModifiedBase, 10> modifiedBases{{
    {"kUP", scan::up}, {"kDN", scan::down}, {"kLFT", scan::left}, {"kRIT", scan::right},
    {"kHOM", scan::home}, {"kEND", scan::end}, {"kPRV", scan::pageUp}, {"kNXT", scan::pageDown},
    {"kIC", scan::insert}, {"kDC", scan::del},
}};
constexpr size_t modifierCount = 8;  // none, then 2 ... 8

struct KeypadKey {
    char name[6];
    Key key;
};

constexpr std::array<KeypadKey, 12> keypadKeys{{
    {"ka2", {'8', scan::up}},           {"kb1", {'4', scan::left}},        {"kb3", {'6', scan::right}},
    {"kc2", {'2', scan::down}},         {"kp5", {0x00, scan::keypadCentre}}, {"kpZRO", {'0', scan::insert}},
    {"kpDOT", {'.', scan::del}},        {"kpADD", {'+', scan::keypadPlus}}, {"kpSUB", {'-', scan::keypadMinus}},
    {"kpMUL", {'*', scan::keypadStar}}, {"kpDIV", {'/', scan::slash}},      {"kpCMA", {',', scan::comma}},
}};

constexpr size_t modifiedCount = modifiedBases.size() * modifierCount;
constexpr size_t extendedCount = modifiedCount + keypadKeys.size();
constexpr int32_t firstExtendedCode = lastStandardKeyCode + 1;

// kUP, kUP2 ... kUP8 for each base, then the keypad's names; made once, when first asked.
const char (&extendedNames())[extendedCount][8] {
    static char names[extendedCount][8];
    if (names[0][0] != '\0') return names;
    size_t index = 0;
    for (const ModifiedBase& base : modifiedBases)
        for (size_t modifier = 0; modifier < modifierCount; ++modifier, ++index) {
            ShortText name(names[index], sizeof names[index]);
            name.add(base.name);
            if (modifier != 0) name.addNumber(uint32_t(modifier + 1));
        }
    for (const KeypadKey& keypad : keypadKeys) ShortText(names[index++], sizeof names[0]).add(keypad.name);
    return names;
}

}  // namespace

std::string_view extendedKeyName(size_t index) {
    return index < extendedCount ? extendedNames()[index] : std::string_view();
}

int32_t extendedKeyCode(size_t index) { return firstExtendedCode + int32_t(index); }

std::optional<Key> keyForExtendedCode(int32_t keyCode) {
    const int32_t index = keyCode - firstExtendedCode;
    if (index < 0 || size_t(index) >= extendedCount) return std::nullopt;
    if (size_t(index) >= modifiedCount) return keypadKeys[size_t(index) - modifiedCount].key;
    const ModifiedBase& base = modifiedBases[size_t(index) / modifierCount];
    // The digit's modifiers are the digit less one, which is the index within the base.
    return keyWithModifiers(base.plainScan, uint8_t(size_t(index) % modifierCount));
}

}  // namespace selfdoc
