// The Windows console's key events as BIOS keys: each kind of event and the key it becomes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/windows/console_keys.h"

namespace selfdoc::windows {
namespace {

// Feeds Windows console key events to biosKeyFor and compares the BIOS key that comes back. The
// whole test is a table: a row holds an event, as virtual key, scan code, character and modifiers,
// beside the key it must become. One parameterised body runs once for a row, so a new rule needs
// only a new row. In the rows ctrl and alt mean the left-hand keys; right-hand keys are spelled
// out, and AltGr is right Alt together with left Ctrl.
constexpr uint32_t shift = modifier::shift, ctrl = modifier::leftCtrl, alt = modifier::leftAlt;

struct Case {
    const char* what;
    ConsoleKey event;
    // Empty when the event must give no key at all, as for Shift alone. That differs from a Key
    // with character 00h, which is a real key known by its scan code.
    std::optional<Key> key;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be reported as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class BiosKeyFor : public testing::TestWithParam<Case> {};

// The scan code often changes on the way. F1 arrives as 3Bh and stays 3Bh when plain, but becomes
// 54h with Shift and 5Eh with Ctrl; F10 with Alt goes from 44h to 71h. With Ctrl and Alt both down
// Ctrl decides, so Ctrl+Alt+F1 is 5Eh too.
TEST_P(BiosKeyFor, GivesTheBiosKey) {
    const Case& c = GetParam();
    const std::optional<Key> key = biosKeyFor(c.event);
    // Must be an ASSERT: the lines below dereference both optionals, and after it they are either
    // both set or both empty.
    ASSERT_EQ(key.has_value(), c.key.has_value());
    if (!key) return;
    EXPECT_EQ(key->character, c.key->character);
    EXPECT_EQ(key->scan, c.key->scan);
}

// Virtual keys: 1Bh Esc, 70h F1, 79h F10, 7Ah F11, 7Bh F12, 25h-28h arrows, 24h Home, 23h End.
const std::vector<Case> cases{
    {"a letter", {0x41, 0x1E, u'a', 0}, Key{'a', 0x1E}},
    {"a shifted letter", {0x41, 0x1E, u'A', shift}, Key{'A', 0x1E}},
    {"Ctrl with a letter", {0x54, 0x14, 0x14, ctrl}, Key{0x14, 0x14}},
    {"Ctrl+C", {0x43, 0x2E, 0x03, ctrl}, Key{0x03, 0x2E}},
    {"Enter", {0x0D, 0x1C, 0x0D, 0}, Key{0x0D, 0x1C}},
    {"Backspace", {0x08, 0x0E, 0x08, 0}, Key{0x08, 0x0E}},
    {"Esc, which the console gives without its character", {0x1B, 0x01, 0x00, 0}, Key{0x1B, 0x01}},
    {"Shift+Tab", {0x09, 0x0F, 0x09, shift}, Key{0x00, 0x0F}},
    {"Alt clears the character", {0x54, 0x14, u't', alt}, Key{0x00, 0x14}},
    {"right Alt clears it too", {0x54, 0x14, u't', modifier::rightAlt}, Key{0x00, 0x14}},
    {"Alt with the number row", {0x31, 0x02, u'1', alt}, Key{0x00, 0x78}},
    {"Alt with =", {0xBB, 0x0D, u'=', alt}, Key{0x00, 0x83}},
    {"AltGr typing a character", {0x51, 0x10, u'@', modifier::rightAlt | ctrl}, Key{'@', 0x10}},
    {"F1", {0x70, 0x3B, 0, 0}, Key{0x00, 0x3B}},
    {"F10", {0x79, 0x44, 0, 0}, Key{0x00, 0x44}},
    {"F11", {0x7A, 0x57, 0, 0}, Key{0x00, 0x85}},
    {"F12", {0x7B, 0x58, 0, 0}, Key{0x00, 0x86}},
    {"Shift+F1", {0x70, 0x3B, 0, shift}, Key{0x00, 0x54}},
    {"Shift+F10", {0x79, 0x44, 0, shift}, Key{0x00, 0x5D}},
    {"Ctrl+F1", {0x70, 0x3B, 0, ctrl}, Key{0x00, 0x5E}},
    {"Alt+F10", {0x79, 0x44, 0, alt}, Key{0x00, 0x71}},
    {"Shift+F12", {0x7B, 0x58, 0, shift}, Key{0x00, 0x88}},
    {"Ctrl+F11", {0x7A, 0x57, 0, ctrl}, Key{0x00, 0x89}},
    {"Alt+F12", {0x7B, 0x58, 0, alt}, Key{0x00, 0x8C}},
    {"Up", {0x26, 0x48, 0, 0}, Key{0x00, 0x48}},
    {"Shift+Down keeps its code", {0x28, 0x50, 0, shift}, Key{0x00, 0x50}},
    {"Ctrl+Left", {0x25, 0x4B, 0, ctrl}, Key{0x00, 0x73}},
    {"Ctrl+Right", {0x27, 0x4D, 0, ctrl}, Key{0x00, 0x74}},
    {"Ctrl+Up", {0x26, 0x48, 0, ctrl}, Key{0x00, 0x8D}},
    {"Ctrl+Home", {0x24, 0x47, 0, ctrl}, Key{0x00, 0x77}},
    {"Ctrl+PgDn", {0x22, 0x51, 0, ctrl}, Key{0x00, 0x76}},
    {"Alt+End", {0x23, 0x4F, 0, alt}, Key{0x00, 0x9F}},
    {"Ctrl before Alt: Ctrl+Alt+Home", {0x24, 0x47, 0, ctrl | alt}, Key{0x00, 0x77}},
    {"Ctrl before Alt: Ctrl+Alt+F1", {0x70, 0x3B, 0, ctrl | alt}, Key{0x00, 0x5E}},
    {"Shift+Del keeps its code", {0x2E, 0x53, 0, shift}, Key{0x00, 0x53}},
    {"Alt+Ins", {0x2D, 0x52, 0, alt}, Key{0x00, 0xA2}},
    {"the keypad's 7 with Num Lock", {0x67, 0x47, u'7', 0}, Key{'7', 0x47}},
    {"a letter beyond ASCII as its code page 437 code", {0xBA, 0x1A, u'\u00E9', 0}, Key{0x82, 0x00}},
    {"box drawing typed with no key", {0x00, 0x00, u'\u2550', 0}, Key{0xCD, 0x00}},
    {"pasted ASCII with no key", {0x00, 0x00, u'x', 0}, Key{'x', 0x00}},
    {"a character code page 437 lacks", {0x00, 0x1A, u'\u0151', 0}, std::nullopt},
    {"Shift alone", {0x10, 0x2A, 0, shift}, std::nullopt},
    {"right Ctrl alone", {0xA3, 0x1D, 0, modifier::rightCtrl}, std::nullopt},
    {"Caps Lock", {0x14, 0x3A, 0, 0}, std::nullopt},
    {"an event with neither scan code nor character", {0x24, 0x00, 0, 0}, std::nullopt},
};

// The generated test names end in the row's index, counted from 0; the row's words come from
// PrintTo in the failure message.
INSTANTIATE_TEST_SUITE_P(ConsoleEvents, BiosKeyFor, testing::ValuesIn(cases));

}  // namespace
}  // namespace selfdoc::windows
