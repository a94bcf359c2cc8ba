// The viewer on the terminal types people use: glyphs, colours and keys as each terminfo entry has them.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// How one attribute looks: palette colours (-1: the terminal's own), bold, reverse.
struct Look {
    int foreground;
    int background;
    bool bold;
    bool reverse;
};

// The looks of the attributes the first screen and the line-number prompt show.
struct Looks {
    Look title;             // 0Fh bright white on black
    Look text;              // 1Eh yellow on blue
    Look brightBackground;  // E1h blue on yellow
    Look field;             // 70h black on light grey
};

// The attribute digits number colours with blue as bit 0 and red as bit 2; the terminal palette
// has these two swapped. So 1Eh, yellow Eh on blue 1h, becomes palette 11 on 4, and E1h becomes 4
// on 11. Black 0, grey 7 and white 15 stay the same.
constexpr Looks sixteenColours{{15, 0, false, false}, {11, 4, false, false}, {4, 11, false, false}, {0, 7, false, false}};
// Bright foregrounds as bold, bright backgrounds as their dark colour.
constexpr Looks eightColours{{7, 0, true, false}, {3, 4, true, false}, {4, 3, false, false}, {0, 7, false, false}};
// Only light backgrounds (the fields) stand out, in reverse video.
constexpr Looks noColours{{-1, -1, false, false}, {-1, -1, false, false}, {-1, -1, false, false}, {-1, -1, false, true}};

struct Glyphs {
    const char* box;     // C9h CDh BBh 01h 18h, as row 1 shows them from column 18
    const char* arrows;  // the status row's 18h 19h 1Ah 1Bh with their commas
};
constexpr Glyphs unicodeGlyphs{"╔═╗☺↑", "↑,↓,→,←,"};
// Each substitute is one character for one glyph, so the columns checked on the first screen hold
// for both sets.
constexpr Glyphs asciiGlyphs{"+=+o^", "^,v,>,<,"};

// A key's bytes and the status row it leads to (or the prompt row 24 then shows).
struct KeyStep {
    const char* name;
    std::string bytes;  // sent as they are; empty: `key` as the emulator encodes it in the viewer's mode
    // When set, run() presses this key and ignores `bytes`.
    std::optional<Key> key;
    // Matched either as the whole status position or as the beginning of row 24, which is how
    // prompts are recognised.
    std::string shows;
};

struct TerminalType {
    const char* name;
    std::string term;
    std::vector<std::pair<std::string, std::string>> environment;
    Looks looks;
    Glyphs glyphs;
    std::vector<KeyStep> ownKeys;  // encodings that only this entry names; run last
    bool alternateScreen = true;   // the entry names one (smcup)
    bool keyboardProtocol = false; // the emulator speaks the progressive keyboard protocol
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in its messages
// instead of a dump of the object's bytes.
void PrintTo(const TerminalType& type, std::ostream* out) { *out << type.name; }

// Line 0 in colour with box glyphs; lines 1-99 numbered, markers 1-4 at the starts of lines
// 30, 40, 50 and 60. The last page starts at line 77 (Row=0078).
std::string keysDocument() {
    std::string text = "~1EYellow on blue \xC9\xCD\xBB\x01\x18 ~E1blue on yellow\r\n";
    for (int line = 1; line < 100; ++line) {
        const std::string marker = line % 10 == 0 && line >= 30 && line <= 60 ? "~#" + std::to_string(line / 10 - 2) : "";
        char number[16];
        std::snprintf(number, sizeof number, "line %03d", line);
        text += marker + number + "\r\n";
    }
    return text;
}

std::string position(int row, int column) {
    char text[32];
    std::snprintf(text, sizeof text, "Row=%04d,Col=%03d", row, column);
    return text;
}

// Every step changes what row 24 shows, so a key that went astray is caught where it happened.
std::vector<KeyStep> commonKeys() {
    return {
        {"Down, normal mode", "\x1B[B", {}, position(2, 1)},
        {"Down, application mode", "\x1BOB", {}, position(3, 1)},
        {"Up, normal mode", "\x1B[A", {}, position(2, 1)},
        {"Up, application mode", "\x1BOA", {}, position(1, 1)},
        {"Right, normal mode", "\x1B[C", {}, position(1, 21)},
        {"Right, application mode", "\x1BOC", {}, position(1, 41)},
        {"Left, normal mode", "\x1B[D", {}, position(1, 21)},
        {"Left, application mode", "\x1BOD", {}, position(1, 1)},
        {"PgDn", "\x1B[6~", {}, position(23, 1)},
        {"PgUp", "\x1B[5~", {}, position(1, 1)},
        {"End, ESC [ F", "\x1B[F", {}, position(78, 1)},
        {"Home, ESC [ H", "\x1B[H", {}, position(1, 1)},
        {"End, ESC [ 4 ~", "\x1B[4~", {}, position(78, 1)},
        {"Home, ESC [ 1 ~", "\x1B[1~", {}, position(1, 1)},
        {"End, ESC O F", "\x1BOF", {}, position(78, 1)},
        {"Home, ESC O H", "\x1BOH", {}, position(1, 1)},
        {"F1, ESC O P", "\x1BOP", {}, position(31, 1)},
        {"F2, ESC O Q", "\x1BOQ", {}, position(41, 1)},
        {"F3, ESC O R", "\x1BOR", {}, position(51, 1)},
        {"F4, ESC O S", "\x1BOS", {}, position(61, 1)},
        {"F1, ESC [ 11 ~", "\x1B[11~", {}, position(31, 1)},
        {"F2, ESC [ 12 ~", "\x1B[12~", {}, position(41, 1)},
        {"F3, ESC [ 13 ~", "\x1B[13~", {}, position(51, 1)},
        {"F4, ESC [ 14 ~", "\x1B[14~", {}, position(61, 1)},
        {"Alt+N", "\x1Bn", {}, "Enter line number:"},
        {"a line number and Enter", "12\r", {}, position(12, 1)},
        {"Alt+F", "\x1B" "f", {}, "Enter string:"},
        {"a text and Enter", "line 05\r", {}, position(51, 1)},
        {"Alt+C", "\x1B" "c", {}, position(52, 1)},
        {"Ctrl+C", "\x03", {}, position(53, 1)},
        {"Ctrl+S, Ctrl+Z and Ctrl+\\ are keys, not flow control or signals", "\x13\x1A\x1C\x1B[B", {},
         position(54, 1)},
        {"Down as the emulator sends it", "", Key::down, position(55, 1)},
        {"Home as the emulator sends it", "", Key::home, position(1, 1)},
        {"End as the emulator sends it", "", Key::end, position(78, 1)},
        {"PgUp as the emulator sends it", "", Key::pageUp, position(56, 1)},
        {"F1 as the emulator sends it", "", Key::f1, position(31, 1)},
        {"Right as the emulator sends it", "", Key::right, position(31, 21)},
    };
}

// The keys whose bytes the keyboard protocol's first level changes, as it sends them.
std::vector<KeyStep> protocolKeys() {
    return {
        {"F1, ESC [ P", "\x1B[P", {}, position(31, 1)},
        {"F4, ESC [ S", "\x1B[S", {}, position(61, 1)},
        {"F2, ESC [ Q", "\x1B[Q", {}, position(41, 1)},
        {"keypad Down", "\x1B[57420u", {}, position(42, 1)},
        {"keypad PgDn", "\x1B[57422u", {}, position(64, 1)},
        {"keypad Home", "\x1B[57423u", {}, position(1, 1)},
        {"Alt+N", "\x1B[110;3u", {}, "Enter line number:"},
        {"a line number and keypad Enter", "12\x1B[57414u", {}, position(12, 1)},
        {"Alt+F", "\x1B[102;3u", {}, "Enter string:"},
        {"a text and Enter", "line 05\r", {}, position(51, 1)},
        {"Alt+C", "\x1B[99;3u", {}, position(52, 1)},
        {"Ctrl+C", "\x1B[99;5u", {}, position(53, 1)},
        {"Alt+N then Esc leaves the field", "\x1B[110;3u", {}, "Enter line number:"},
        {"Esc in the field", "\x1B[27u", {}, position(53, 1)},
    };
}

const std::vector<TerminalType>& terminalTypes() {
    static const std::vector<TerminalType> types = {
        {"xterm_256color", "xterm-256color", {}, sixteenColours, unicodeGlyphs, {}},
        {"xterm", "xterm", {}, eightColours, unicodeGlyphs, {}},
        {"screen_256color", "screen-256color", {}, sixteenColours, unicodeGlyphs, {}},
        {"tmux_256color", "tmux-256color", {}, sixteenColours, unicodeGlyphs, {}},
        {"linux", "linux", {}, eightColours, unicodeGlyphs,
         {{"F1 of the Linux console, ESC [ [ A", "\x1B[[A", {}, position(31, 1)},
          {"F2 of the Linux console, ESC [ [ B", "\x1B[[B", {}, position(41, 1)}}, false},
        {"vt220", "vt220", {}, noColours, unicodeGlyphs, {}, false},
        {"vt100", "vt100", {}, noColours, unicodeGlyphs, {}, false},
        {"alacritty", "alacritty", {}, sixteenColours, unicodeGlyphs, {}},
        // The keyboard protocol's forms of the keys that have them, after the legacy ones.
        {"keyboard_protocol", "xterm-256color", {}, sixteenColours, unicodeGlyphs, protocolKeys(), true, true},
        // Types without an installed entry: the built-in description stands in.
        {"xterm_kitty", "xterm-kitty", {}, sixteenColours, unicodeGlyphs, {}, false},
        {"made_up_name", "no-such-terminal-type", {}, sixteenColours, unicodeGlyphs, {}, false},
        {"NO_COLOR", "xterm-256color", {{"NO_COLOR", "1"}}, noColours, unicodeGlyphs, {}},
        {"C_locale", "xterm-256color", {{"LC_ALL", "C"}}, sixteenColours, asciiGlyphs, {}},
        {"POSIX_locale_8_colours", "xterm", {{"LC_ALL", "POSIX"}}, eightColours, asciiGlyphs, {}},
    };
    return types;
}

::testing::AssertionResult looksLike(const Terminal& t, int row, int column, const Look& look) {
    const Cell c = t.cell(row, column);
    const auto colourIs = [](const Colour& colour, int wanted) {
        // A wanted -1 accepts only the terminal's default colour; an explicitly set palette black
        // would not pass.
        return wanted < 0 ? colour.kind == Colour::Kind::terminalDefault : colour.isPalette(wanted);
    };
    if (colourIs(c.foreground, look.foreground) && colourIs(c.background, look.background) && c.bold == look.bold &&
        c.reverse == look.reverse && !c.blink)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell " << row << "," << column << " '" << c.utf8() << "' is "
                                         << c.foreground.describe() << " on " << c.background.describe()
                                         << (c.bold ? " bold" : "") << (c.reverse ? " reverse" : "")
                                         << (c.blink ? " blink" : "") << "; wanted " << look.foreground << " on "
                                         << look.background << (look.bold ? " bold" : "")
                                         << (look.reverse ? " reverse" : "") << "\n"
                                         << t.screenText();
}

class OnTerminalType : public ::testing::TestWithParam<TerminalType> {
protected:
    static void SetUpTestSuite() {
        folder_ = new TemporaryFolder;
        std::string error;
        if (const auto packed = packDocument(*folder_, "keys", keysDocument(), "Terminal types", error))
            viewer_ = *packed;
        else
            packError_ = error;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(packError_.empty()) << packError_;
        TerminalOptions options = viewerTerminal(viewer_);
        options.term = GetParam().term;
        options.environment = GetParam().environment;
        options.keyboardProtocol = GetParam().keyboardProtocol;
        t_.emplace(options);
        ASSERT_TRUE(t_->started()) << t_->startError();
        ASSERT_TRUE(waitForCommandKey(*t_)) << t_->screenText() << t_->standardError();
    }

    Terminal& t() { return *t_; }

    // Sends the step's key and waits until row 24 shows what the step leads to.
    bool run(const KeyStep& step) {
        if (step.key)
            t().press(*step.key);
        else
            t().send(step.bytes);
        // Waiting for the result before the next key keeps steps from overtaking each other, and a
        // step that does nothing fails under its own name.
        return t().waitUntil([&](const Terminal& s) {
            return statusPosition(s) == step.shows || s.rowText(24).starts_with(step.shows);
        });
    }

private:
    static inline TemporaryFolder* folder_ = nullptr;
    static inline std::string viewer_;
    static inline std::string packError_;
    std::optional<Terminal> t_;
};

TEST_P(OnTerminalType, FirstScreenAndFieldShowTheirGlyphsAndColours) {
    const Looks& looks = GetParam().looks;
    const Glyphs& glyphs = GetParam().glyphs;
    // Title "Terminal types" centred: 33 blanks before it.
    EXPECT_EQ(t().rowText(0), std::string(33, ' ') + "Terminal types" + std::string(33, ' '));
    EXPECT_TRUE(looksLike(t(), 0, 33, looks.title));
    EXPECT_TRUE(t().rowText(1).starts_with(std::string("Yellow on blue ") + glyphs.box + " blue on yellow   "))
        << t().screenText();
    EXPECT_TRUE(looksLike(t(), 1, 0, looks.text));
    EXPECT_TRUE(looksLike(t(), 1, 15, looks.text));
    EXPECT_TRUE(looksLike(t(), 1, 21, looks.brightBackground));
    EXPECT_TRUE(looksLike(t(), 1, 79, looks.text)) << "the row is cleared in the starting colour";
    EXPECT_TRUE(looksLike(t(), 23, 0, looks.brightBackground)) << "the colour left by line 0";
    EXPECT_TRUE(looksLike(t(), 23, 79, looks.text));
    EXPECT_NE(t().rowText(24).find(std::string("Keys=") + glyphs.arrows + "PgUp"), std::string::npos)
        << t().screenText();
    EXPECT_TRUE(looksLike(t(), 24, 0, looks.title));
    EXPECT_TRUE(looksLike(t(), 24, 79, looks.title));
    EXPECT_EQ(t().alternateScreen(), GetParam().alternateScreen);
    EXPECT_EQ(t().alternateScroll(), GetParam().alternateScreen);
    EXPECT_EQ(t().keyboardFlags(true), GetParam().keyboardProtocol ? 1 : 0);

    ASSERT_TRUE(run({"N", "n", {}, "Enter line number:"})) << t().screenText();
    EXPECT_TRUE(looksLike(t(), 24, 0, looks.title));
    for (int column = 19; column < 23; ++column) EXPECT_TRUE(looksLike(t(), 24, column, looks.field));
    EXPECT_EQ(t().cursor(), (Position{24, 19}));
    t().type("7");
    EXPECT_EQ(t().cell(24, 19).utf8(), "7");
    EXPECT_TRUE(looksLike(t(), 24, 19, looks.field));
    EXPECT_EQ(t().cursor(), (Position{24, 20}));
}

TEST_P(OnTerminalType, KeysArriveInEveryEncodingTheTerminalMaySend) {
    std::vector<KeyStep> steps = commonKeys();
    for (const KeyStep& own : GetParam().ownKeys) steps.push_back(own);
    for (const KeyStep& step : steps)
        ASSERT_TRUE(run(step)) << step.name << ": wanted " << step.shows << "\n" << t().screenText();

    t().press(Key::escape);
    ASSERT_EQ(t().waitExit(), 0) << t().screenText() << t().standardError();
    EXPECT_FALSE(t().alternateScreen());
    EXPECT_FALSE(t().alternateScroll());
    EXPECT_EQ(t().keyboardFlags(true), 0) << "the protocol is turned off on the screen it was turned on in";
    EXPECT_EQ(t().keyboardFlags(false), 0);
    EXPECT_TRUE(sameModes(t().modesBefore(), t().modesAfter().value()))
        << "before " << describeModes(t().modesBefore()) << "\nafter  " << describeModes(*t().modesAfter());
    EXPECT_EQ(t().rowText(24), std::string(80, ' '));
    EXPECT_EQ(t().cursor(), (Position{24, 0}));
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, OnTerminalType, ::testing::ValuesIn(terminalTypes()),
                         [](const ::testing::TestParamInfo<TerminalType>& info) { return info.param.name; });

}  // namespace
}  // namespace selfdoc::e2e
