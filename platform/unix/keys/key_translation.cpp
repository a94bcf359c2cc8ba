// The terminal's keys as the BIOS keyboard of a US layout delivers them: character and scan code.
#include "platform/unix/keys/key_translation.h"

#include "console/cp437.h"
#include "console/scan_codes.h"
#include "console/us_keyboard.h"
#include "platform/unix/keys/extended_keys.h"
#include "platform/unix/keys/key_codes.h"
#include "platform/unix/keys/protocol_keys.h"

#include <algorithm>
#include <array>

namespace selfdoc {

namespace {

constexpr char32_t escape = 0x1B;

// The tables keep their fields as narrow as their values: constants of the static viewer.
struct KeyCodeKey {
    int16_t keyCode;
    Key key;
};

// The keys terminfo names. Shift does not change the scan code of the cursor and editing
// keys; the keypad in application mode gives its digits with the cursor keys' scan codes.
constexpr std::array<KeyCodeKey, 31> keyCodeKeys{{
    {keyUp, {0x00, scan::up}},        {keyDown, {0x00, scan::down}},      {keyLeft, {0x00, scan::left}},
    {keyRight, {0x00, scan::right}},     {keyHome, {0x00, scan::home}},      {keyEnd, {0x00, scan::end}},
    {keyPageUp, {0x00, scan::pageUp}},     {keyPageDown, {0x00, scan::pageDown}},     {keyInsert, {0x00, scan::insert}},
    {keyDelete, {0x00, scan::del}},        {keyBackspace, {0x08, scan::backspace}}, {keyEnter, {0x0D, scan::enter}},
    {keyBackTab, {0x00, scan::tab}},      {keyScrollBack, {0x00, scan::up}},        {keyScrollForward, {0x00, scan::down}},
    {keyShiftLeft, {0x00, scan::left}},     {keyShiftRight, {0x00, scan::right}},    {keyShiftHome, {0x00, scan::home}},
    {keyShiftEnd, {0x00, scan::end}},      {keyShiftPageUp, {0x00, scan::pageUp}}, {keyShiftPageDown, {0x00, scan::pageDown}},
    {keyShiftInsert, {0x00, scan::insert}},       {keyShiftDelete, {0x00, scan::del}},       {keyFind, {0x00, scan::home}},
    {keySelect, {0x00, scan::end}},    {keyA1, {'7', scan::home}},         {keyA3, {'9', scan::pageUp}},
    {keyB2, {'5', scan::keypadCentre}},         {keyC1, {'1', scan::end}},         {keyC3, {'3', scan::pageDown}},
    {keyBegin, {0x00, scan::keypadCentre}},
}};

struct FunctionKeyRun {
    uint8_t first;  // the n of keyF(n)
    uint8_t count;
    uint8_t firstScan;
};

// keyF(n) as terminfo numbers them: F13-F24 are shifted F1-F12, F25-F36 with Ctrl, F49-F60
// with Alt.
constexpr std::array<FunctionKeyRun, 8> functionKeyRuns{{
    {1, 10, scan::f1}, {11, 2, scan::f11},
    {13, 10, scan::shiftF1}, {23, 2, scan::shiftF11},
    {25, 10, scan::ctrlF1}, {35, 2, scan::ctrlF11},
    {49, 10, scan::altF1}, {59, 2, scan::altF11},
}};

// Names in place, not by address: fewer constants in the static viewer.
struct NamedKey {
    char name[4];
    Key key;
};

struct FinalKey {
    char final;
    Key key;
};

// Esc O and one byte: the keypad in application mode, cursor keys, F1-F4.
constexpr std::array<FinalKey, 29> keypadFinals{{
    {'p', {'0', scan::insert}}, {'q', {'1', scan::end}}, {'r', {'2', scan::down}}, {'s', {'3', scan::pageDown}},
    {'t', {'4', scan::left}}, {'u', {'5', scan::keypadCentre}}, {'v', {'6', scan::right}}, {'w', {'7', scan::home}},
    {'x', {'8', scan::up}}, {'y', {'9', scan::pageUp}}, {'n', {'.', scan::del}}, {'l', {',', scan::comma}},
    {'M', {0x0D, scan::enter}}, {'k', {'+', scan::keypadPlus}}, {'m', {'-', scan::keypadMinus}}, {'j', {'*', scan::keypadStar}},
    {'o', {'/', scan::slash}}, {'E', {0x00, scan::keypadCentre}}, {'A', {0x00, scan::up}}, {'B', {0x00, scan::down}},
    {'C', {0x00, scan::right}}, {'D', {0x00, scan::left}}, {'H', {0x00, scan::home}}, {'F', {0x00, scan::end}},
    {'P', {0x00, scan::f1}}, {'Q', {0x00, scan::f2}}, {'R', {0x00, scan::f3}}, {'S', {0x00, scan::f4}},
    {'X', {'=', scan::equals}},
}};

// Esc [ sequences, as written after the bracket, that terminals send for keys when they
// are not in the mode their terminfo entry describes (cursor keys in normal mode, say).
constexpr std::array<NamedKey, 36> controlSequenceKeys{{
    {"A", {0x00, scan::up}},   {"B", {0x00, scan::down}},   {"C", {0x00, scan::right}},   {"D", {0x00, scan::left}},
    {"H", {0x00, scan::home}},   {"F", {0x00, scan::end}},   {"E", {0x00, scan::keypadCentre}},   {"Z", {0x00, scan::tab}},
    {"1~", {0x00, scan::home}},  {"2~", {0x00, scan::insert}},  {"3~", {0x00, scan::del}},  {"4~", {0x00, scan::end}},
    {"5~", {0x00, scan::pageUp}},  {"6~", {0x00, scan::pageDown}},  {"7~", {0x00, scan::home}},  {"8~", {0x00, scan::end}},
    {"11~", {0x00, scan::f1}}, {"12~", {0x00, scan::f2}}, {"13~", {0x00, scan::f3}}, {"14~", {0x00, scan::f4}},
    {"15~", {0x00, scan::f5}}, {"17~", {0x00, scan::f6}}, {"18~", {0x00, scan::f7}}, {"19~", {0x00, scan::f8}},
    {"20~", {0x00, scan::f9}}, {"21~", {0x00, scan::f10}}, {"23~", {0x00, scan::f11}}, {"24~", {0x00, scan::f12}},
    {"[A", {0x00, scan::f1}},  {"[B", {0x00, scan::f2}},  {"[C", {0x00, scan::f3}},  {"[D", {0x00, scan::f4}},
    {"[E", {0x00, scan::f5}},
    {"P", {0x00, scan::f1}},   {"Q", {0x00, scan::f2}},   {"S", {0x00, scan::f4}},  // F1 F2 F4 of the keyboard protocol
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
    if (const std::optional<uint8_t> code = cp437ByteOf(character)) return {*code, scan::none};
    return unknownKey;
}

Key keyForAltCharacter(char32_t character) {
    if (character >= usKeyboardKeys.size()) return unknownKey;
    return altKey(usKeyboardKeys[character].scan);
}

Key keyForKeyCode(int32_t keyCode) {
    for (const KeyCodeKey& entry : keyCodeKeys)
        if (entry.keyCode == keyCode) return entry.key;
    for (const FunctionKeyRun& run : functionKeyRuns)
        if (keyCode >= keyF(run.first) && keyCode < keyF(run.first + run.count))
            return {0x00, uint8_t(run.firstScan + keyCode - keyF(run.first))};
    return unknownKey;
}

Key keyForKeypadFinal(char32_t final) {
    for (const FinalKey& entry : keypadFinals)
        if (char32_t(entry.final) == final) return entry.key;
    return unknownKey;
}

Key decodeKey(TerminalInput first, InputQueue& more) {
    if (first.kind == TerminalInput::Kind::keyCode) {
        return keyForExtendedCode(first.value).value_or(keyForKeyCode(first.value));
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
