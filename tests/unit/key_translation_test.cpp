// The terminal's keys as BIOS keys: each kind of input a terminal sends, and the key it becomes.
#include <gtest/gtest.h>

#include <deque>
#include <string_view>
#include <vector>

#include "platform/unix/keys/extended_keys.h"
#include "platform/unix/keys/key_codes.h"
#include "platform/unix/keys/key_translation.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using Input = TerminalInput;
using Inputs = std::vector<Input>;

// The kind keeps characters and key codes apart, so equal numbers of the two kinds are different
// inputs.
Input ch(char32_t c) { return {Input::Kind::character, int32_t(c)}; }
Input code(int keyCode) { return {Input::Kind::keyCode, keyCode}; }
// Makes one input of each byte, so a UTF-8 letter arrives in pieces that decodeKey has to join.
// The cast to uint8_t comes first because char may be signed: 0xC3 would otherwise widen to
// 0xFFFFFFC3.
Inputs bytes(std::string_view text) {
    Inputs out;
    for (char c : text) out.push_back(ch(char32_t(uint8_t(c))));
    return out;
}

// The key code the reader gives the key string of an extended terminfo name.
int32_t extendedCode(std::string_view name) {
    // An empty name marks the end of the table, and the same index k serves for both the name and
    // its code.
    for (size_t k = 0; !extendedKeyName(k).empty(); ++k)
        if (extendedKeyName(k) == name) return extendedKeyCode(k);
    // Records the failure without stopping, so a misspelt name in the case table is reported even
    // though the table goes on being built.
    ADD_FAILURE() << "no extended key " << name;
    return 0;
}

// Input that has all arrived at once, as when the terminal sends a whole sequence.
class ArrivedInput final : public InputQueue {
public:
    explicit ArrivedInput(Inputs inputs) : queue_(inputs.begin(), inputs.end()) {}
    std::optional<Input> takeWaiting() override {
        // An empty result tells the decoder that nothing more has arrived. That is how a lone Esc
        // is told from Esc followed by t, which is Alt+t.
        if (queue_.empty()) return std::nullopt;
        const Input next = queue_.front();
        queue_.pop_front();
        return next;
    }
    // Goes to the front, so the next take returns this input before the ones behind it and the
    // order of arrival is kept.
    void putBack(Input input) override { queue_.push_front(input); }
    bool empty() const { return queue_.empty(); }

private:
    std::deque<Input> queue_;
};

// Decodes keys until the input is used up.
std::vector<Key> keysFrom(const Inputs& inputs) {
    // decodeKey gets the same queue and may take more inputs than the first one, so a whole
    // sequence can become one key. Whatever it leaves or puts back starts the next key. Each turn
    // takes at least one input.
    ArrivedInput queue(inputs);
    std::vector<Key> keys;
    while (std::optional<Input> first = queue.takeWaiting()) keys.push_back(decodeKey(*first, queue));
    return keys;
}

// Writes each key as character/scan in two hex digits, so Enter reads 0D/1C, with a space between
// keys. The tables below are written in this form, and a mismatch prints readably.
std::string shown(const std::vector<Key>& keys) {
    std::string out;
    char text[16];
    for (const Key& key : keys) {
        // The space is added only once there is text before it, so the result has no leading space
        // and can be compared whole.
        std::snprintf(text, sizeof text, "%s%02X/%02X", out.empty() ? "" : " ", key.character, key.scan);
        out += text;
    }
    return out;
}

// Feeds each case through keysFrom until its input is used up, so the expected text checks how
// many keys come out as well as which ones. An input left over by a sequence would show as an
// extra key.
TEST(KeyTranslation, EveryKindOfTerminalInputBecomesTheKeyOfAUsKeyboard) {
    struct Case {
        const char* what;
        Inputs inputs;
        // The expected keys in the form of shown. A character of 00 with a scan code is a key
        // without a character, such as Up, 00/48; 00/00 is input that was consumed but stands for
        // no key.
        const char* keys;
    };
    // Some literals are split, as in "\x1B" "1", because a hex escape would otherwise take the
    // digit after it as its own. In the sequences ending in u, the second number is one more than
    // a sum of modifier bits: 116;6 gives 5, Shift 1 plus Ctrl 4, on t, hence 14/14. In 99;133 the
    // sum 132 is Num Lock 128 plus Ctrl 4, and the lock is ignored. Several cases end in an extra
    // x to show that an unknown sequence is swallowed up to its end and the next key survives,
    // 00/00 78/2D.
    const Case cases[] = {
        // Characters and control bytes.
        {"t", bytes("t"), "74/14"},
        {"T", bytes("T"), "54/14"},
        {"Ctrl+T", bytes("\x14"), "14/14"},
        {"Ctrl+C is a key, continue-find's scan code", bytes("\x03"), "03/2E"},
        {"Ctrl+@", {ch(0)}, "00/03"},
        {"Enter", bytes("\r"), "0D/1C"},
        {"Ctrl+J", bytes("\n"), "0A/24"},
        {"Tab", bytes("\t"), "09/0F"},
        {"Backspace as DEL", bytes("\x7F"), "08/0E"},
        {"Backspace as BS", bytes("\x08"), "08/0E"},
        {"Backspace as a key code", {code(keyBackspace)}, "08/0E"},
        {"space, digits, shifted digits", bytes(" 1!0)"), "20/39 31/02 21/02 30/0B 29/0B"},
        {"Ctrl+\\ Ctrl+] Ctrl+^ Ctrl+_", bytes("\x1C\x1D\x1E\x1F"), "1C/2B 1D/1B 1E/07 1F/0C"},
        // Esc and Alt.
        {"Esc alone", bytes("\x1B"), "1B/01"},
        {"Esc twice", bytes("\x1B\x1B"), "1B/01 1B/01"},
        {"Alt+t and Alt+T", bytes("\x1Bt\x1BT"), "00/14 00/14"},
        {"Alt with the number row", bytes("\x1B" "1\x1B" "0\x1B=\x1B!"), "00/78 00/81 00/83 00/78"},
        {"Alt+Backspace", bytes("\x1B\x7F"), "00/0E"},
        {"Alt+[", bytes("\x1B["), "00/1A"},
        {"Alt+O", bytes("\x1BO"), "00/18"},
        {"Alt with an accented letter", bytes("\x1B\xC3\xA9"), "00/00"},
        {"Alt with a cursor key", {ch(0x1B), code(keyUp)}, "00/00"},
        // Key codes from terminfo.
        {"arrows", {code(keyUp), code(keyDown), code(keyLeft), code(keyRight)}, "00/48 00/50 00/4B 00/4D"},
        {"Home End PgUp PgDn", {code(keyHome), code(keyEnd), code(keyPageUp), code(keyPageDown)},
         "00/47 00/4F 00/49 00/51"},
        {"Ins Del", {code(keyInsert), code(keyDelete)}, "00/52 00/53"},
        {"F1 F10 F11 F12", {code(keyF(1)), code(keyF(10)), code(keyF(11)), code(keyF(12))},
         "00/3B 00/44 00/85 00/86"},
        {"Shift+F1 Shift+F10", {code(keyF(13)), code(keyF(22))}, "00/54 00/5D"},
        {"Ctrl+F1 Alt+F1", {code(keyF(25)), code(keyF(49))}, "00/5E 00/68"},
        {"shifted cursor keys keep their scan codes", {code(keyScrollForward), code(keyScrollBack), code(keyShiftLeft), code(keyShiftPageDown)},
         "00/50 00/48 00/4B 00/51"},
        {"Shift+Tab", {code(keyBackTab)}, "00/0F"},
        {"keypad Enter", {code(keyEnter)}, "0D/1C"},
        {"keypad 7 9 5 1 3", {code(keyA1), code(keyA3), code(keyB2), code(keyC1), code(keyC3)},
         "37/47 39/49 35/4C 31/4F 33/51"},
        {"Find and Select keys as Home and End", {code(keyFind), code(keySelect)}, "00/47 00/4F"},
        {"mouse and unnamed key codes", {code(keyMouse), code(keyF(0)), code(extendedKeyCode(0) - 1)}, "00/00 00/00 00/00"},
        {"a code past the extended keys", {code(extendedKeyCode(0) + 10 * 8 + 12)}, "00/00"},
        // Extended terminfo names for keys with modifiers and the rest of the keypad.
        {"Up by its extended name", {code(extendedCode("kUP"))}, "00/48"},
        {"Shift+Down by name", {code(extendedCode("kDN2"))}, "00/50"},
        {"Ctrl+Down", {code(extendedCode("kDN5"))}, "00/91"},
        {"Alt+Left", {code(extendedCode("kLFT3"))}, "00/9B"},
        {"Ctrl+Alt+Home", {code(extendedCode("kHOM7"))}, "00/77"},
        {"Ctrl+Alt+Shift+Del, the last of the modified keys", {code(extendedCode("kDC8"))}, "00/93"},
        {"Shift+Del", {code(extendedCode("kDC2"))}, "00/53"},
        {"keypad 8 by name, the first of the keypad", {code(extendedCode("ka2"))}, "38/48"},
        {"keypad 0 by name", {code(extendedCode("kpZRO"))}, "30/52"},
        {"keypad comma, the last extended key", {code(extendedCode("kpCMA"))}, "2C/33"},
        // Sequences terminfo did not recognise.
        {"keypad 8 in application mode", bytes("\x1BOx"), "38/48"},
        {"keypad 2 3 0 . Enter", bytes("\x1BOr\x1BOs\x1BOp\x1BOn\x1BOM"), "32/50 33/51 30/52 2E/53 0D/1C"},
        {"cursor keys in the other mode", bytes("\x1BOB\x1B[B\x1B[A"), "00/50 00/50 00/48"},
        {"PgDn, Del, F5 as Esc [ n ~", bytes("\x1B[6~\x1B[3~\x1B[15~"), "00/51 00/53 00/3F"},
        {"a sequence of no key is one key, swallowed", bytes("\x1B[200~x"), "00/00 78/2D"},
        {"a modified key of no name", bytes("\x1B[1;5B"), "00/00"},
        {"an unknown Esc O final", bytes("\x1BOz"), "00/00"},
        {"F1 and F5 of the Linux console", bytes("\x1B[[A\x1B[[E"), "00/3B 00/3F"},
        {"Esc [ [ and a byte of no key", bytes("\x1B[[Zx"), "00/00 78/2D"},
        {"a sequence cut short by a control byte", bytes("\x1B[12\r"), "00/00 0D/1C"},
        // The keyboard protocol's first level: CSI code ; modifiers u, the keypad by codes of its own.
        {"Esc", bytes("\x1B[27u"), "1B/01"},
        {"Esc with Shift, and with the lock keys on", bytes("\x1B[27;2u\x1B[27;65u"), "1B/01 1B/01"},
        {"Alt+n and Alt+Shift+N", bytes("\x1B[110;3u\x1B[110;4u"), "00/31 00/31"},
        {"Alt with the number row", bytes("\x1B[49;3u\x1B[61;3u"), "00/78 00/83"},
        {"Ctrl+C, Ctrl+Shift+T, with Num Lock on", bytes("\x1B[99;5u\x1B[116;6u\x1B[99;133u"), "03/2E 14/14 03/2E"},
        {"Ctrl+Alt+t, Ctrl+[", bytes("\x1B[116;7u\x1B[91;5u"), "00/14 1B/01"},
        {"Ctrl+Enter, Shift+Enter, Ctrl+Backspace", bytes("\x1B[13;5u\x1B[13;2u\x1B[127;5u"), "0D/1C 0D/1C 08/0E"},
        {"Shift+Tab, Ctrl+Tab", bytes("\x1B[9;2u\x1B[9;5u"), "00/0F 09/0F"},
        {"keypad 0, 9, . and Enter", bytes("\x1B[57399u\x1B[57408u\x1B[57409u\x1B[57414u"), "30/52 39/49 2E/53 0D/1C"},
        {"keypad / * - + = ,", bytes("\x1B[57410u\x1B[57411u\x1B[57412u\x1B[57413u\x1B[57415u\x1B[57416u"),
         "2F/35 2A/37 2D/4A 2B/4E 3D/0D 2C/33"},
        {"keypad arrows", bytes("\x1B[57417u\x1B[57418u\x1B[57419u\x1B[57420u"), "00/4B 00/4D 00/48 00/50"},
        {"keypad PgUp PgDn Home End Ins Del and centre",
         bytes("\x1B[57421u\x1B[57422u\x1B[57423u\x1B[57424u\x1B[57425u\x1B[57426u\x1B[57427u"),
         "00/49 00/51 00/47 00/4F 00/52 00/53 00/4C"},
        {"past the keypad, and keys of the later levels", bytes("\x1B[57428u\x1B[57441u\x1B[97:65;2u\x1B[27;1:3u"),
         "00/00 00/00 00/00 00/00"},
        {"F1 F2 F4 as CSI P Q S", bytes("\x1B[P\x1B[Q\x1B[S"), "00/3B 00/3C 00/3E"},
        {"an answer cut short is swallowed whole", bytes("\x1B[?1ux"), "00/00 78/2D"},
        // Characters beyond ASCII: their code page 437 code without a scan code, where it has one.
        {"an accented letter in UTF-8", bytes("\xC3\xA9x"), "82/00 78/2D"},
        {"u with diaeresis, sharp s, pound", bytes("\xC3\xBC\xC3\x9F\xC2\xA3"), "81/00 E1/00 9C/00"},
        {"box drawing, three bytes each", bytes("\xE2\x94\x8C\xE2\x95\x90"), "DA/00 CD/00"},
        {"the last code, a no-break space", bytes("\xC2\xA0"), "FF/00"},
        {"a character of three and of four bytes that code page 437 has not", bytes("\xE4\xB8\xAD\xF0\x9F\x98\x80"),
         "00/00 00/00"},
        {"a letter code page 437 has not", bytes("\xC3\x80"), "00/00"},
        {"Alt with an accented letter", bytes("\x1B\xC3\xA9x"), "00/00 78/2D"},
        {"a character cut short", bytes("\xE4\xB8\x1B"), "00/00 1B/01"},
        {"bytes that begin no character", bytes("\xFF\x80" "1"), "00/00 00/00 31/02"},
        {"a Latin-1 letter", bytes("\xE9t"), "00/00 74/14"},
        {"a character beyond a byte", {ch(U'中')}, "00/00"},
        {"a character beyond a byte that code page 437 has", {ch(U'═')}, "CD/00"},
    };
    // Each case gets a queue of its own inside keysFrom, so no input carries over into the next
    // one.
    for (const Case& c : cases) EXPECT_EQ(shown(keysFrom(c.inputs)), c.keys) << c.what;
}

// Esc followed by a waiting input would normally be read together with it, as Alt or the start of
// a sequence. A resize is not typed, so it must neither turn Esc into another key nor be used up
// by it.
TEST(KeyTranslation, EscBeforeAResizeIsEscAndLeavesTheResizeForTheScreen) {
    ArrivedInput queue({code(keyResize)});
    // The Esc is passed as the input already taken; the queue holds only the resize that decodeKey
    // may look at.
    EXPECT_EQ(shown({decodeKey(ch(0x1B), queue)}), "1B/01");
    // Taking the resize here shows that it is still waiting. Had the decoder consumed it, the
    // result would be empty.
    EXPECT_EQ(queue.takeWaiting(), code(keyResize));
}

// Covers the printable characters 0x20 to 0x7E, shifted ones included, by comparing
// keyForCharacter with the keys that the test rig types. If the two differed, tests that script
// typed keys would send other keys than a terminal does.
TEST(KeyTranslation, TypedCharactersCarryTheScanCodesOfTheirKeys) {
    for (char c = 0x20; c < 0x7F; ++c) {
        const Key expected = test::keys::typed(c);
        const Key key = keyForCharacter(char32_t(c));
        EXPECT_EQ(shown({key}), shown({expected})) << "character " << c;
    }
}

// Ctrl keeps the letter's scan code and changes only the character. For t the control code is 't'
// - 'a' + 1 = 20, so the key is 14/14; Alt+t has the same scan code but character 00.
TEST(KeyTranslation, CtrlWithALetterGivesItsControlCodeAndTheLettersScanCode) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Their control codes 8, 9 and 13 arrive from keys of their own and take those keys' scan
        // codes, 0E, 0F and 1C, so the comparison with the letter's scan code would fail.
        if (letter == 'h' || letter == 'i' || letter == 'm') continue;  // Backspace, Tab and Enter
        const char32_t control = char32_t(letter - 'a' + 1);
        // The expected key is put together from the control code and the scan code that the test
        // rig gives the plain letter.
        EXPECT_EQ(shown({keyForCharacter(control)}), shown({{uint8_t(control), test::keys::typed(letter).scan}}))
            << "Ctrl+" << letter;
        // Alt goes through a function of its own, which takes the letter itself and not a control
        // code.
        EXPECT_EQ(shown({keyForAltCharacter(char32_t(letter))}), shown({{0x00, test::keys::typed(letter).scan}}))
            << "Alt+" << letter;
    }
}

}  // namespace
}  // namespace selfdoc
