// The terminal's keys as the BIOS keyboard of a US layout delivers them: character and scan code.
#include "platform/unix/keys/key_translation.h"


#include "console/cp437.h"
#include "console/us_keyboard.h"
#include "platform/unix/keys/key_codes.h"
#include "platform/unix/keys/protocol_keys.h"

#include <algorithm>
#include <array>

namespace selfdoc {

namespace {

constexpr char32_t escape = 0x1B;

struct KeyCodeKey {
    int32_t keyCode;
    Key key;
};

// The keys terminfo names. Shift does not change the scan code of the cursor and editing
// keys; the keypad in application mode gives its digits with the cursor keys' scan codes.
constexpr std::array<KeyCodeKey, 31> keyCodeKeys{{
    {keyUp, {0x00, 0x48}},        {keyDown, {0x00, 0x50}},      {keyLeft, {0x00, 0x4B}},
    {keyRight, {0x00, 0x4D}},     {keyHome, {0x00, 0x47}},      {keyEnd, {0x00, 0x4F}},
    {keyPageUp, {0x00, 0x49}},     {keyPageDown, {0x00, 0x51}},     {keyInsert, {0x00, 0x52}},
    {keyDelete, {0x00, 0x53}},        {keyBackspace, {0x08, 0x0E}}, {keyEnter, {0x0D, 0x1C}},
    {keyBackTab, {0x00, 0x0F}},      {keyScrollBack, {0x00, 0x48}},        {keyScrollForward, {0x00, 0x50}},
    {keyShiftLeft, {0x00, 0x4B}},     {keyShiftRight, {0x00, 0x4D}},    {keyShiftHome, {0x00, 0x47}},
    {keyShiftEnd, {0x00, 0x4F}},      {keyShiftPageUp, {0x00, 0x49}}, {keyShiftPageDown, {0x00, 0x51}},
    {keyShiftInsert, {0x00, 0x52}},       {keyShiftDelete, {0x00, 0x53}},       {keyFind, {0x00, 0x47}},
    {keySelect, {0x00, 0x4F}},    {keyA1, {'7', 0x47}},         {keyA3, {'9', 0x49}},
    {keyB2, {'5', 0x4C}},         {keyC1, {'1', 0x4F}},         {keyC3, {'3', 0x51}},
    {keyBegin, {0x00, 0x4C}},
}};

struct FunctionKeyRun {
    int first;  // the n of keyF(n)
    int count;
    uint8_t firstScan;
};

// keyF(n) as terminfo numbers them: F13-F24 are shifted F1-F12, F25-F36 with Ctrl, F49-F60
// with Alt.
constexpr std::array<FunctionKeyRun, 8> functionKeyRuns{{
    {1, 10, 0x3B}, {11, 2, 0x85},   // F1-F10, F11 F12
    {13, 10, 0x54}, {23, 2, 0x87},  // Shift
    {25, 10, 0x5E}, {35, 2, 0x89},  // Ctrl
    {49, 10, 0x68}, {59, 2, 0x8B},  // Alt
}};

// Names in place, not by address: fewer constants in the static viewer.
struct NamedKey {
    char name[6];
    Key key;
};

// Keypad keys that terminfo knows only by extended names.
constexpr std::array<NamedKey, 12> namedKeypadKeys{{
    {"ka2", {'8', 0x48}},   {"kb1", {'4', 0x4B}},   {"kb3", {'6', 0x4D}},   {"kc2", {'2', 0x50}},
    {"kp5", {0x00, 0x4C}},  {"kpZRO", {'0', 0x52}}, {"kpDOT", {'.', 0x53}}, {"kpADD", {'+', 0x4E}},
    {"kpSUB", {'-', 0x4A}}, {"kpMUL", {'*', 0x37}}, {"kpDIV", {'/', 0x35}}, {"kpCMA", {',', 0x33}},
}};

struct ModifiedKey {
    std::string_view name;
    uint8_t plainScan;
};

// Cursor and editing keys with modifiers: the name, then the modifier digit 2-8 (1 plus
// Shift 1, Alt 2, Ctrl 4); no digit is Shift.
constexpr std::array<ModifiedKey, 10> modifiedKeys{{
    {"kUP", 0x48}, {"kDN", 0x50}, {"kLFT", 0x4B}, {"kRIT", 0x4D}, {"kHOM", 0x47},
    {"kEND", 0x4F}, {"kPRV", 0x49}, {"kNXT", 0x51}, {"kIC", 0x52}, {"kDC", 0x53},
}};

struct FinalKey {
    char32_t final;
    Key key;
};

// Esc O and one byte: the keypad in application mode, cursor keys, F1-F4.
constexpr std::array<FinalKey, 29> keypadFinals{{
    {'p', {'0', 0x52}}, {'q', {'1', 0x4F}}, {'r', {'2', 0x50}}, {'s', {'3', 0x51}},
    {'t', {'4', 0x4B}}, {'u', {'5', 0x4C}}, {'v', {'6', 0x4D}}, {'w', {'7', 0x47}},
    {'x', {'8', 0x48}}, {'y', {'9', 0x49}}, {'n', {'.', 0x53}}, {'l', {',', 0x33}},
    {'M', {0x0D, 0x1C}}, {'k', {'+', 0x4E}}, {'m', {'-', 0x4A}}, {'j', {'*', 0x37}},
    {'o', {'/', 0x35}}, {'E', {0x00, 0x4C}}, {'A', {0x00, 0x48}}, {'B', {0x00, 0x50}},
    {'C', {0x00, 0x4D}}, {'D', {0x00, 0x4B}}, {'H', {0x00, 0x47}}, {'F', {0x00, 0x4F}},
    {'P', {0x00, 0x3B}}, {'Q', {0x00, 0x3C}}, {'R', {0x00, 0x3D}}, {'S', {0x00, 0x3E}},
    {'X', {'=', 0x0D}},
}};

// Esc [ sequences, as written after the bracket, that terminals send for keys when they
// are not in the mode their terminfo entry describes (cursor keys in normal mode, say).
constexpr std::array<NamedKey, 36> controlSequenceKeys{{
    {"A", {0x00, 0x48}},   {"B", {0x00, 0x50}},   {"C", {0x00, 0x4D}},   {"D", {0x00, 0x4B}},
    {"H", {0x00, 0x47}},   {"F", {0x00, 0x4F}},   {"E", {0x00, 0x4C}},   {"Z", {0x00, 0x0F}},
    {"1~", {0x00, 0x47}},  {"2~", {0x00, 0x52}},  {"3~", {0x00, 0x53}},  {"4~", {0x00, 0x4F}},
    {"5~", {0x00, 0x49}},  {"6~", {0x00, 0x51}},  {"7~", {0x00, 0x47}},  {"8~", {0x00, 0x4F}},
    {"11~", {0x00, 0x3B}}, {"12~", {0x00, 0x3C}}, {"13~", {0x00, 0x3D}}, {"14~", {0x00, 0x3E}},
    {"15~", {0x00, 0x3F}}, {"17~", {0x00, 0x40}}, {"18~", {0x00, 0x41}}, {"19~", {0x00, 0x42}},
    {"20~", {0x00, 0x43}}, {"21~", {0x00, 0x44}}, {"23~", {0x00, 0x85}}, {"24~", {0x00, 0x86}},
    {"[A", {0x00, 0x3B}},  {"[B", {0x00, 0x3C}},  {"[C", {0x00, 0x3D}},  {"[D", {0x00, 0x3E}},
    {"[E", {0x00, 0x3F}},
    {"P", {0x00, 0x3B}},   {"Q", {0x00, 0x3C}},   {"S", {0x00, 0x3E}},  // F1 F2 F4 of the keyboard protocol
}};

constexpr bool isCharacter(const std::optional<TerminalInput>& input) {
    return input && input->kind == TerminalInput::Kind::character;
}

// Esc [ parameters intermediates final, where terminfo did not name the sequence. It is read
// to its end so that none of its bytes is taken for a key of its own; Esc [ alone is Alt+[.
Key decodeControlSequence(InputQueue& more) {
    constexpr size_t longest = 16;
    char sequence[longest];
    for (size_t length = 0; length < longest; ++length) {
        const std::optional<TerminalInput> next = more.takeWaiting();
        if (!next) return length == 0 ? keyForAltCharacter('[') : unknownKey;
        if (!isCharacter(next) || next->value < 0x20 || next->value > 0x7E) {
            more.putBack(*next);
            return unknownKey;
        }
        sequence[length] = char(next->value);
        if (next->value < 0x40) continue;
        if (length == 0 && next->value == '[') continue;  // Esc [ [ A: F1 of the Linux console
        const std::string_view text(sequence, length + 1);
        if (next->value == 'u') return keyForProtocolParameters(text.substr(0, length));
        for (const NamedKey& entry : controlSequenceKeys)
            if (text == entry.name) return entry.key;
        return unknownKey;
    }
    return unknownKey;
}

// The character a UTF-8 sequence that began with lead encodes, its continuation bytes read
// as far as they came; nothing for a sequence that is cut short or malformed.
std::optional<char32_t> readUtf8Character(int32_t lead, InputQueue& more) {
    const int expected = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (expected == 0) return std::nullopt;
    char32_t character = char32_t(lead & (0x3F >> expected));
    for (int k = 0; k < expected; ++k) {
        const std::optional<TerminalInput> next = more.takeWaiting();
        if (!next) return std::nullopt;
        if (!isCharacter(next) || (next->value & 0xC0) != 0x80) {
            more.putBack(*next);
            return std::nullopt;
        }
        character = character << 6 | char32_t(next->value & 0x3F);
    }
    return character;
}

Key decodeEscape(InputQueue& more) {
    const std::optional<TerminalInput> next = more.takeWaiting();
    if (!next) return usKeyboardKeys[escape];
    if (!isCharacter(next)) {
        // Esc then a key code: Alt with a cursor key, which the BIOS does not deliver. A
        // resize is kept for the screen.
        if (next->value == keyResize) {
            more.putBack(*next);
            return usKeyboardKeys[escape];
        }
        return unknownKey;
    }
    switch (next->value) {
    case escape:  // Esc pressed twice
        more.putBack(*next);
        return usKeyboardKeys[escape];
    case '[':
        return decodeControlSequence(more);
    case 'O': {
        const std::optional<TerminalInput> final = more.takeWaiting();
        if (!final) return keyForAltCharacter('O');
        if (!isCharacter(final)) {
            more.putBack(*final);
            return keyForAltCharacter('O');
        }
        return keyForKeypadFinal(char32_t(final->value));
    }
    default:
        if (next->value >= 0x80) {
            readUtf8Character(next->value, more);
            return unknownKey;  // Alt with a letter beyond ASCII: no BIOS key
        }
        return keyForAltCharacter(char32_t(next->value));
    }
}

}  // namespace

Key keyForCharacter(char32_t character) {
    if (character < usKeyboardKeys.size()) return usKeyboardKeys[character];
    // A letter or sign beyond ASCII that code page 437 has arrives as its code, as the BIOS
    // gives a character typed on the keypad with Alt: without a scan code.
    for (size_t code = 0x80; code < cp437ToUnicode.size(); ++code)
        if (cp437ToUnicode[code] == character) return {uint8_t(code), 0x00};
    return unknownKey;
}

Key keyForAltCharacter(char32_t character) {
    if (character >= usKeyboardKeys.size()) return unknownKey;
    const uint8_t scan = usKeyboardKeys[character].scan;
    // Alt with the number row 1 ... = has scan codes of its own, 78h-83h.
    constexpr uint8_t firstNumberRowScan = 0x02, lastNumberRowScan = 0x0D;
    if (scan >= firstNumberRowScan && scan <= lastNumberRowScan)
        return {0x00, uint8_t(0x78 + scan - firstNumberRowScan)};
    return {0x00, scan};
}

Key keyForKeyCode(int32_t keyCode) {
    for (const KeyCodeKey& entry : keyCodeKeys)
        if (entry.keyCode == keyCode) return entry.key;
    for (const FunctionKeyRun& run : functionKeyRuns)
        if (keyCode >= keyF(run.first) && keyCode < keyF(run.first + run.count))
            return {0x00, uint8_t(run.firstScan + keyCode - keyF(run.first))};
    return unknownKey;
}

Key keyForKeyName(std::string_view name) {
    for (const NamedKey& entry : namedKeypadKeys)
        if (name == entry.name) return entry.key;
    for (const ModifiedKey& entry : modifiedKeys) {
        if (std::string_view(name.data(), std::min(name.size(), entry.name.size())) != entry.name) continue;
        std::string_view modifier = name;
        modifier.remove_prefix(entry.name.size());
        if (modifier.empty()) return {0x00, entry.plainScan};
        if (modifier.size() != 1 || modifier[0] < '2' || modifier[0] > '8') continue;
        return keyWithModifiers(entry.plainScan, uint8_t(modifier[0] - '1'));
    }
    return unknownKey;
}

Key keyForKeypadFinal(char32_t final) {
    for (const FinalKey& entry : keypadFinals)
        if (entry.final == final) return entry.key;
    return unknownKey;
}

Key decodeKey(TerminalInput first, InputQueue& more) {
    if (first.kind == TerminalInput::Kind::keyCode) {
        const Key key = keyForKeyCode(first.value);
        if (key.character != 0 || key.scan != 0 || first.value <= lastStandardKeyCode) return key;
        return keyForKeyName(more.nameOf(first.value));
    }
    if (first.value < 0) return unknownKey;
    if (char32_t(first.value) == escape) return decodeEscape(more);
    if (first.value > 0xFF) return keyForCharacter(char32_t(first.value));  // delivered whole
    if (first.value >= 0x80) {
        const std::optional<char32_t> character = readUtf8Character(first.value, more);
        return character ? keyForCharacter(*character) : unknownKey;
    }
    return keyForCharacter(char32_t(first.value));
}

}  // namespace selfdoc
