// The Windows console's key events as the BIOS keyboard of a US layout delivers them.
#include "platform/windows/console_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/scan_codes.h"
#include "console/us_keyboard.h"

namespace selfdoc::windows {

namespace {

// The console reports F11 and F12 by the keyboard's own scan codes; the BIOS gives them 85h, 86h.
constexpr uint8_t consoleF11 = 0x57, consoleF12 = 0x58;

// Shift, Ctrl, Alt, Caps Lock, Num Lock, Scroll Lock, the Windows keys, and their left and right forms.
bool isModifierOnly(uint16_t virtualKey) {
    switch (virtualKey) {
    case 0x10: case 0x11: case 0x12: case 0x14: case 0x90: case 0x91: case 0x5B: case 0x5C:
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5:
        return true;
    default:
        return false;
    }
}

uint8_t modifierBits(bool withShift, bool withCtrl, bool withAlt) {
    namespace bits = selfdoc::modifier;
    return uint8_t((withShift ? bits::shift : 0) | (withCtrl ? bits::ctrl : 0) | (withAlt ? bits::alt : 0));
}

// F1-F10, and F11 F12 (whose keys' scan codes are not the BIOS codes), with modifiers.
std::optional<Key> functionKey(uint8_t scan, uint8_t modifiers) {
    if (scan >= scan::f1 && scan <= scan::f10) return keyWithModifiers(scan, modifiers);
    if (scan == consoleF11 || scan == consoleF12) return keyWithModifiers(uint8_t(scan::f11 + scan - consoleF11), modifiers);
    return std::nullopt;
}

// The cursor and editing keys, whose Ctrl and Alt forms have scan codes of their own.
std::optional<Key> cursorKey(uint8_t scan, char16_t character, uint8_t modifiers) {
    if ((scan >= scan::f1 && scan <= scan::f10) || scan >= 0x80) return std::nullopt;
    const Key modified = keyWithModifiers(scan, modifiers);
    if (modified.scan == 0) return std::nullopt;
    if (modified.scan != scan) return modified;
    // The keypad with Num Lock gives its digit, which is kept; the cursor keys give none.
    return Key{uint8_t(character < 0x80 ? character : 0), scan};
}

// A character beyond ASCII as its code page 437 code, without a scan code, as on the Unix face.
std::optional<Key> cp437Key(char16_t character) {
    if (const std::optional<uint8_t> code = cp437ByteOf(character)) return Key{*code, scan::none};
    return std::nullopt;
}

}  // namespace

std::optional<Key> biosKeyFor(const ConsoleKey& event) {
    if (isModifierOnly(event.virtualKey)) return std::nullopt;
    const bool withShift = (event.modifiers & modifier::shift) != 0;
    const bool withCtrl = (event.modifiers & (modifier::leftCtrl | modifier::rightCtrl)) != 0;
    bool withAlt = (event.modifiers & (modifier::leftAlt | modifier::rightAlt)) != 0;
    // AltGr (right Alt with Ctrl) typing a character is that character.
    if (withAlt && withCtrl && (event.modifiers & modifier::rightAlt) != 0 && event.character >= 0x20) withAlt = false;
    if (event.scan == 0 || event.scan > 0xFF) {
        // Text that came with no key (pasted, composed) is its characters.
        if (event.character == 0) return std::nullopt;
        if (event.character >= 0x80) return cp437Key(event.character);
        return Key{uint8_t(event.character), 0x00};
    }
    const uint8_t scan = uint8_t(event.scan);
    const uint8_t modifiers = modifierBits(withShift, withCtrl, withAlt);
    if (const std::optional<Key> key = functionKey(scan, modifiers)) return key;
    if (const std::optional<Key> key = cursorKey(scan, event.character, modifiers)) return key;
    if (withAlt) return altKey(scan);
    if (scan == scan::escape) return Key{0x1B, scan::escape};
    if (scan == scan::tab && withShift) return Key{0x00, scan::tab};
    if (event.character >= 0x80) return cp437Key(event.character);
    return Key{uint8_t(event.character), scan};
}

}  // namespace selfdoc::windows
