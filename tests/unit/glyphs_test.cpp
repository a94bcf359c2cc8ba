// Cell bytes on the terminal: code page 437 glyphs in Unicode, the closest ASCII elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/unix/painter/glyphs.h"

namespace selfdoc {
namespace {

// Pins how a cell byte becomes a character on the terminal and how the glyph set is picked from
// the environment. One sweep holds a property for all 256 bytes in both sets, a table then fixes
// chosen values, and the last test runs localeGlyphSet against combinations of three locale
// variables. That last test changes the environment of the whole process, so it saves the
// variables first and puts them back at the end.
TEST(Glyphs, EveryByteDrawsAsAGlyphAndNeverAsAControlCharacter) {
    for (GlyphSet set : {GlyphSet::unicode, GlyphSet::ascii}) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t glyph = glyphFor(uint8_t(byte), set);
            // Shuts out the control ranges 0x00 to 0x1F, 0x7F and 0x80 to 0x9F, which a terminal
            // may act on instead of drawing.
            EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
                << "byte " << byte << (set == GlyphSet::ascii ? " in ASCII" : " in Unicode");
            if (set == GlyphSet::ascii) {
                EXPECT_LT(glyph, 0x7Fu) << "byte " << byte;
            }
        }
    }
}

TEST(Glyphs, BytesShowTheirCodePage437GlyphOrTheClosestAscii) {
    struct Case {
        uint8_t byte;
        char32_t unicode;
        char ascii;
    };
    // The ASCII column is many to one: 0x18 and 0x7F both give '^', so a byte can't be recovered
    // from its ASCII glyph.
    const Case cases[] = {
        {0x00, U' ', ' '},  {0x41, U'A', 'A'},  {0x7E, U'~', '~'},  {0x1B, U'←', '<'},  {0x1A, U'→', '>'},
        {0x18, U'↑', '^'},  {0x19, U'↓', 'v'},  {0x0D, U'♪', '?'},  {0x07, U'•', '*'},  {0x7F, U'⌂', '^'},
        {0x82, U'é', 'e'},  {0x8E, U'Ä', 'A'},  {0xA5, U'Ñ', 'N'},  {0x9C, U'£', 'L'},  {0xB0, U'░', '#'},
        {0xB2, U'▓', '#'},  {0xDB, U'█', '#'},  {0xB3, U'│', '|'},  {0xBA, U'║', '|'},  {0xC4, U'─', '-'},
        {0xCD, U'═', '='},  {0xDA, U'┌', '+'},  {0xC5, U'┼', '+'},  {0xBC, U'╝', '+'},  {0xE1, U'ß', 's'},
        {0xE3, U'π', 'p'},  {0xF8, U'°', 'o'},  {0xFE, U'■', '#'},  {0xFF, U'\u00A0', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphFor(c.byte, GlyphSet::unicode), c.unicode) << "byte " << int(c.byte);
        EXPECT_EQ(glyphFor(c.byte, GlyphSet::ascii), char32_t(c.ascii)) << "byte " << int(c.byte);
    }
    for (char c = 0x20; c < 0x7F; ++c) EXPECT_EQ(asciiGlyphFor(uint8_t(c)), c);
}

// From the environment alone, so that a static viewer on any C library sees the same.
TEST(Glyphs, TheLocaleComesFromTheFirstOfLcAllLcCtypeAndLangThatIsSet) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        GlyphSet expected;
    };
    // An empty variable counts as unset, so "" in LC_ALL falls through to fr_FR.UTF-8, while "C"
    // in LC_CTYPE decides at once. The charset must match whole: utf8@euro passes, UTF-80 does
    // not.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, GlyphSet::ascii},
        {nullptr, nullptr, "en_GB.UTF-8", GlyphSet::unicode},
        {nullptr, nullptr, "de_DE.utf8@euro", GlyphSet::unicode},
        {nullptr, nullptr, "C.UTF-8", GlyphSet::unicode},
        {nullptr, nullptr, "en_US", GlyphSet::ascii},
        {nullptr, nullptr, "en_US.ISO-8859-1", GlyphSet::ascii},
        {nullptr, nullptr, "en_US.UTF-80", GlyphSet::ascii},
        {nullptr, "C", "en_GB.UTF-8", GlyphSet::ascii},
        {nullptr, "", "en_GB.UTF-8", GlyphSet::unicode},
        {"POSIX", "en_GB.UTF-8", "en_GB.UTF-8", GlyphSet::ascii},
        {"", "fr_FR.UTF-8", "C", GlyphSet::unicode},
        {"xx_YY.UTF-8", nullptr, nullptr, GlyphSet::unicode},  // whether or not it is installed
    };
    // Copies, because setenv may invalidate what getenv returned; an empty optional keeps unset
    // apart from empty.
    std::optional<std::string> saved[3];
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (int k = 0; k < 3; ++k)
        if (const char* value = std::getenv(names[k])) saved[k] = value;
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_CTYPE", c.lcCtype);
        set("LANG", c.lang);
        EXPECT_EQ(localeGlyphSet(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
    }
    // EXPECT_EQ does not leave the test, so a failed case still reaches this restore.
    for (int k = 0; k < 3; ++k) set(names[k], saved[k] ? saved[k]->c_str() : nullptr);
}

}  // namespace
}  // namespace selfdoc
