// The cursor, editing and function keys with modifiers, as every face's keyboard gives them.
#include <gtest/gtest.h>

#include <vector>

#include "console/us_keyboard.h"

namespace selfdoc {
namespace {

// Runs keyWithModifiers over a table of plain scan codes and modifier bits and compares both bytes
// of the key it returns. Each row of cases becomes one test through the parameterised fixture, and
// PrintTo gives it a readable label. The rows also fix the precedence when several modifiers are
// held: Ctrl wins over Alt, and Alt over Shift.
constexpr uint8_t shift = modifier::shift, alt = modifier::alt, ctrl = modifier::ctrl;

struct Case {
    const char* what;
    uint8_t plainScan, modifiers;
    Key key;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class KeyWithModifiers : public testing::TestWithParam<Case> {};

TEST_P(KeyWithModifiers, GivesTheBiosKey) {
    const Case& c = GetParam();
    const Key key = keyWithModifiers(c.plainScan, c.modifiers);
    EXPECT_EQ(key.character, c.key.character);
    EXPECT_EQ(key.scan, c.key.scan);
}

// Shift leaves cursor and editing keys alone, and Alt adds 50h to them: Up 48h becomes 98h. Ctrl
// follows no single step there, so each key has its own row. F1 to F10 add 19h for Shift, 23h for
// Ctrl and 2Dh for Alt: Ctrl+F2 is 3Ch + 23h = 5Fh. F11 and F12 add 2, 4 and 6 instead. A scan
// code outside these keys gives a key of two zeros, with or without a modifier.
const std::vector<Case> cases{
    {"Up alone", 0x48, 0, {0x00, 0x48}},
    {"Shift+Down keeps its code", 0x50, shift, {0x00, 0x50}},
    {"Shift+Del keeps its code", 0x53, shift, {0x00, 0x53}},
    {"Ctrl+Up", 0x48, ctrl, {0x00, 0x8D}},
    {"Ctrl+Down", 0x50, ctrl, {0x00, 0x91}},
    {"Ctrl+Left", 0x4B, ctrl, {0x00, 0x73}},
    {"Ctrl+Right", 0x4D, ctrl, {0x00, 0x74}},
    {"Ctrl+Home", 0x47, ctrl, {0x00, 0x77}},
    {"Ctrl+End", 0x4F, ctrl, {0x00, 0x75}},
    {"Ctrl+PgUp", 0x49, ctrl, {0x00, 0x84}},
    {"Ctrl+PgDn", 0x51, ctrl, {0x00, 0x76}},
    {"Ctrl+Ins", 0x52, ctrl, {0x00, 0x92}},
    {"Ctrl+Del", 0x53, ctrl, {0x00, 0x93}},
    {"Alt+Up", 0x48, alt, {0x00, 0x98}},
    {"Alt+Down", 0x50, alt, {0x00, 0xA0}},
    {"Alt+Left", 0x4B, alt, {0x00, 0x9B}},
    {"Alt+Right", 0x4D, alt, {0x00, 0x9D}},
    {"Alt+Home", 0x47, alt, {0x00, 0x97}},
    {"Alt+End", 0x4F, alt, {0x00, 0x9F}},
    {"Alt+PgUp", 0x49, alt, {0x00, 0x99}},
    {"Alt+PgDn", 0x51, alt, {0x00, 0xA1}},
    {"Alt+Ins", 0x52, alt, {0x00, 0xA2}},
    {"Alt+Del", 0x53, alt, {0x00, 0xA3}},
    {"Ctrl before Alt: Ctrl+Alt+Home", 0x47, ctrl | alt, {0x00, 0x77}},
    {"Shift does not change Ctrl+Left", 0x4B, ctrl | shift, {0x00, 0x73}},
    {"Shift does not change Alt+Right", 0x4D, alt | shift, {0x00, 0x9D}},
    {"F1 alone", 0x3B, 0, {0x00, 0x3B}},
    {"Shift+F1", 0x3B, shift, {0x00, 0x54}},
    {"Ctrl+F1", 0x3B, ctrl, {0x00, 0x5E}},
    {"Alt+F1", 0x3B, alt, {0x00, 0x68}},
    {"Shift+F10", 0x44, shift, {0x00, 0x5D}},
    {"Ctrl+F10", 0x44, ctrl, {0x00, 0x67}},
    {"Alt+F10", 0x44, alt, {0x00, 0x71}},
    {"F12 alone", 0x86, 0, {0x00, 0x86}},
    {"Shift+F11", 0x85, shift, {0x00, 0x87}},
    {"Shift+F12", 0x86, shift, {0x00, 0x88}},
    {"Ctrl+F11", 0x85, ctrl, {0x00, 0x89}},
    {"Alt+F12", 0x86, alt, {0x00, 0x8C}},
    {"Ctrl before Alt and Shift: Ctrl+Alt+Shift+F2", 0x3C, ctrl | alt | shift, {0x00, 0x5F}},
    {"Alt before Shift: Alt+Shift+F3", 0x3D, alt | shift, {0x00, 0x6A}},
    {"a letter's scan code is none of these keys", 0x1E, ctrl, {0x00, 0x00}},
    {"the scan code after F10 is none", 0x45, shift, {0x00, 0x00}},
    {"the scan code after F12 is none", 0x87, 0, {0x00, 0x00}},
};

// The generated test names carry only the row's index, so inserting a row renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Modifiers, KeyWithModifiers, testing::ValuesIn(cases));

}  // namespace
}  // namespace selfdoc
