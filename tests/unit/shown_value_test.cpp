// Values from outside (terminal types, program names, options) as the faces' messages show
// them: no control reaches the terminal, and a long value is cut short.
#include <gtest/gtest.h>

#include <string>

#include "platform/shared/short_text.h"

namespace selfdoc {
namespace {

// `most` counts bytes of the value, and the "..." of a cut comes on top of it.
std::string shown(const std::string& value, size_t most = 16) {
    char out[64];
    // The temporary ShortText is gone after this line, but its text stays in `out`, which must end
    // in a NUL for the return to build the string.
    ShortText(out, sizeof out).addShown(value.c_str(), most);
    return out;
}

TEST(ShownValue, ControlsBecomeQuestionMarksAndLongValuesAreCut) {
    struct Case {
        const char* what;
        std::string value;
        std::string shown;
    };
    // A control written as two UTF-8 bytes gives one question mark, so C2 9B becomes "?". With 15
    // x's and a two-byte letter the limit of 16 falls inside the letter, and 15 x's remain.
    const Case cases[] = {
        {"plain text as it is", "xterm-256color", "xterm-256color"},
        {"an OSC sequence's Esc and BEL", "x\x1b]0;pwn\x07", "x?]0;pwn?"},
        {"C0 from 01h to 1Fh, and DEL", "\x01\x1f\x7f", "???"},
        {"a raw C1 byte, CSI", "a\x9b" "2J", "a?2J"},
        {"the ends of raw C1", "\x80\x9f", "??"},
        {"C1 as UTF-8, U+009B", "a\xc2\x9b" "2J", "a?2J"},
        {"the ends of C1 as UTF-8", "\xc2\x80\xc2\x9f", "??"},
        {"a UTF-8 letter beside C1 stays", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
        {"exactly the most", std::string(16, 'x'), std::string(16, 'x')},
        {"one past the most", std::string(17, 'x'), std::string(16, 'x') + "..."},
        {"a cut inside a UTF-8 letter drops the letter", std::string(15, 'x') + "\xc3\xa9", std::string(15, 'x') + "..."},
        {"a UTF-8 letter that ends at the most stays", std::string(14, 'x') + "\xc3\xa9y", std::string(14, 'x') + "\xc3\xa9..."},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.value), c.shown) << c.what;
}

TEST(ShownValue, AHundredThousandCharactersMakeOneShortLine) {
    const std::string term(100000, 'x');
    // The finished line takes 6 + 64 + 3 + 1 = 74 characters and a NUL, so it fits. The closing
    // quote therefore shows that addShown made the cut, not the end of the buffer.
    char out[128];
    ShortText(out, sizeof out).add("TERM \"").addShown(term.c_str(), 64).add("\"");
    EXPECT_EQ(std::string(out), "TERM \"" + std::string(64, 'x') + "...\"");
}

}  // namespace
}  // namespace selfdoc
