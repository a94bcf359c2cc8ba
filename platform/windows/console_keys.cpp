// The Windows console's key events as the BIOS keyboard of a US layout delivers them.
#include "platform/windows/console_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/us_keyboard.h"

namespace selfdoc::windows {

namespace {

constexpr uint8_t escapeScan = 0x01, tabScan = 0x0F, firstNumberRowScan = 0x02, lastNumberRowScan = 0x0D;
constexpr uint8_t f1Scan = 0x3B, f10Scan = 0x44, f11Scan = 0x57, f12Scan = 0x58;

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
    if (scan >= f1Scan && scan <= f10Scan) return keyWithModifiers(scan, modifiers);
    if (scan == f11Scan || scan == f12Scan) return keyWithModifiers(uint8_t(0x85 + scan - f11Scan), modifiers);
    return std::nullopt;
}

// The cursor and editing keys, whose Ctrl and Alt forms have scan codes of their own.
std::optional<Key> cursorKey(uint8_t scan, char16_t character, uint8_t modifiers) {
    if ((scan >= f1Scan && scan <= f10Scan) || scan >= 0x80) return std::nullopt;
    const Key modified = keyWithModifiers(scan, modifiers);
    if (modified.scan == 0) return std::nullopt;
    if (modified.scan != scan) return modified;
    // The keypad with Num Lock gives its digit, which is kept; the cursor keys give none.
    return Key{uint8_t(character < 0x80 ? character : 0), scan};
}

// A character beyond ASCII as its code page 437 code, without a scan code, as on the Unix face.
std::optional<Key> cp437Key(char16_t character) {
    for (size_t code = 0x80; code < cp437ToUnicode.size(); ++code)
        if (cp437ToUnicode[code] == character) return Key{uint8_t(code), 0x00};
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
    if (withAlt) {
        if (scan >= firstNumberRowScan && scan <= lastNumberRowScan)
            return Key{0x00, uint8_t(0x78 + scan - firstNumberRowScan)};
        return Key{0x00, scan};
    }
    if (scan == escapeScan) return Key{0x1B, escapeScan};
    if (scan == tabScan && withShift) return Key{0x00, tabScan};
    if (event.character >= 0x80) return cp437Key(event.character);
    return Key{uint8_t(event.character), scan};
}

}  // namespace selfdoc::windows
