// The BIOS keyboard's scan codes by the key they name: what every layer compares a key with.
#pragma once

#include <cstdint>

namespace selfdoc::scan {

// No key has this code: a character entered by its number with Alt and the keypad arrives with it,
// so only the character tells such keys apart.
inline constexpr uint8_t none = 0x00;
inline constexpr uint8_t escape = 0x01;
// Digit n from 1 to 9 is digit1 + n - 1, so 9 is 0Ah; 0 comes after 9, at 0Bh.
inline constexpr uint8_t digit1 = 0x02;  // the number row 1 ... =: 02h-0Dh
inline constexpr uint8_t equals = 0x0D;
inline constexpr uint8_t backspace = 0x0E;
inline constexpr uint8_t tab = 0x0F;
// Letters are numbered by their place on the keyboard, not by the alphabet: T is 14h but C is 2Eh,
// so no letter can be computed from another.
inline constexpr uint8_t letterT = 0x14;
inline constexpr uint8_t enter = 0x1C;
inline constexpr uint8_t letterF = 0x21;
inline constexpr uint8_t letterC = 0x2E;
inline constexpr uint8_t letterN = 0x31;
inline constexpr uint8_t comma = 0x33;
inline constexpr uint8_t slash = 0x35;
// Shift+8 on the number row gives the same '*' with scan code 09h; only the scan code separates
// the two.
inline constexpr uint8_t keypadStar = 0x37;
inline constexpr uint8_t f1 = 0x3B;  // F1-F10: 3Bh-44h
inline constexpr uint8_t f2 = 0x3C;
inline constexpr uint8_t f3 = 0x3D;
inline constexpr uint8_t f4 = 0x3E;
inline constexpr uint8_t f5 = 0x3F;
inline constexpr uint8_t f6 = 0x40;
inline constexpr uint8_t f7 = 0x41;
inline constexpr uint8_t f8 = 0x42;
inline constexpr uint8_t f9 = 0x43;
inline constexpr uint8_t f10 = 0x44;
// The keypad's rows lie 4 apart: home 47h, left 4Bh, end 4Fh. Minus and plus take the codes
// between them, so a range test from home to pageDown catches those too.
inline constexpr uint8_t home = 0x47;
inline constexpr uint8_t up = 0x48;
inline constexpr uint8_t pageUp = 0x49;
inline constexpr uint8_t keypadMinus = 0x4A;
inline constexpr uint8_t left = 0x4B;
inline constexpr uint8_t keypadCentre = 0x4C;
inline constexpr uint8_t right = 0x4D;
inline constexpr uint8_t keypadPlus = 0x4E;
inline constexpr uint8_t end = 0x4F;
inline constexpr uint8_t down = 0x50;
inline constexpr uint8_t pageDown = 0x51;
inline constexpr uint8_t insert = 0x52;
inline constexpr uint8_t del = 0x53;
// Each block holds ten codes in key order: Alt+F3 is 68h + 2 = 6Ah.
inline constexpr uint8_t shiftF1 = 0x54;  // Shift, Ctrl and Alt with F1-F10: 54h, 5Eh, 68h on
inline constexpr uint8_t ctrlF1 = 0x5E;
inline constexpr uint8_t altF1 = 0x68;
inline constexpr uint8_t ctrlLeft = 0x73;
inline constexpr uint8_t ctrlRight = 0x74;
inline constexpr uint8_t ctrlEnd = 0x75;
inline constexpr uint8_t ctrlPageDown = 0x76;
inline constexpr uint8_t ctrlHome = 0x77;
// The offset from the plain key is 76h: Alt+= is 0Dh + 76h = 83h.
inline constexpr uint8_t altDigit1 = 0x78;  // Alt with the number row: 78h-83h
inline constexpr uint8_t ctrlPageUp = 0x84;
// Does not continue from f10: f1 + 10 would be 45h.
inline constexpr uint8_t f11 = 0x85;
inline constexpr uint8_t f12 = 0x86;
inline constexpr uint8_t shiftF11 = 0x87;  // Shift, Ctrl and Alt with F11 F12: 87h, 89h, 8Bh on
inline constexpr uint8_t ctrlF11 = 0x89;
inline constexpr uint8_t altF11 = 0x8B;
inline constexpr uint8_t ctrlUp = 0x8D;
inline constexpr uint8_t ctrlDown = 0x91;
inline constexpr uint8_t ctrlInsert = 0x92;
inline constexpr uint8_t ctrlDelete = 0x93;
// From here on, Alt adds 50h to the plain key's code: home 47h becomes 97h, del 53h becomes A3h.
// The Ctrl codes have no such common offset.
inline constexpr uint8_t altHome = 0x97;
inline constexpr uint8_t altUp = 0x98;
inline constexpr uint8_t altPageUp = 0x99;
inline constexpr uint8_t altLeft = 0x9B;
inline constexpr uint8_t altRight = 0x9D;
inline constexpr uint8_t altEnd = 0x9F;
inline constexpr uint8_t altDown = 0xA0;
inline constexpr uint8_t altPageDown = 0xA1;
inline constexpr uint8_t altInsert = 0xA2;
inline constexpr uint8_t altDelete = 0xA3;

}  // namespace selfdoc::scan
