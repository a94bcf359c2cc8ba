// How the pack tool reads a text before packing it: markup or plain, which single-byte
// encoding, how a character without a glyph is spelled, and what a file holds.
#include <gtest/gtest.h>

#include <zlib.h>

#include <optional>
#include <string>

#include "pack/cli/shown_value.h"
#include "pack/reading/encoding_guess.h"
#include "pack/reading/input_kind.h"
#include "pack/reading/reading_choice.h"
#include "pack/reading/transliteration.h"
#include "pack/reading/utf8_transcoder.h"

namespace selfdoc {
namespace {

// chooseReading decides between markup and plain text and reports the evidence with its place. The
// rows pair texts that merely contain tildes with texts that use them as markup, since a wrong
// choice would hide or show characters the writer did not expect.
TEST(PackReading, MarkupOnlyWhereTheTildesShowItWasMeant) {
    struct Case {
        const char* what;
        std::string input;
        bool markup;
        SourcePlace place;  // of the evidence, or of the first tilde
        std::string reason;  // the start of it
    };
    // Two hex digits after a tilde are not enough: "~22 fixes" and "~10% faster" stay plain, and
    // so does "~4E then ~1F", where nothing sets the colour back. With "~1Ehighlight~07" the
    // closing code at column 15 is the evidence, though the reported place is that of the opening
    // code at column 3. For plain text the place is that of the first tilde, even in
    // "Heading\n~~~~~~~", where the doubled tildes do not count as escapes.
    const Case cases[] = {
        {"home directories", "Files live in ~bob/notes and ~ada/src.\n", false, {1, 15}, "no tilde in it reads"},
        {"release notes", "~22 fixes\n * ~15% less time\n", false, {1, 1}, "no tilde in it reads"},
        {"colour codes never set back", "colour ~4E then ~1F\n", false, {1, 8}, "no tilde"},
        {"a marker that no key reaches", "~#x nowhere\n", false, {1, 1}, "no tilde"},
        {"a line of tildes under a heading", "Heading\n~~~~~~~\n", false, {2, 1}, "no tilde"},
        {"three tildes", "a ~~~ b\n", false, {1, 3}, "no tilde"},
        {"no tilde at all", "plain words\n", false, {}, ""},
        {"a starting colour", "~0ETitle\nbody\n", true, {1, 1}, "it opens with a starting colour ~0E"},
        {"a bookmark marker", "Intro\n~#1 Part one\n", true, {2, 1}, "it holds a bookmark marker ~#1"},
        {"an escaped tilde", "Plain ~~ text\n", true, {1, 7}, "it writes ~~ for a tilde"},
        {"a colour set back to 07", "a ~1Ehighlight~07 here\n", true, {1, 3}, "its colour code ~1E is set back by ~07 at 1:15"},
        {"set back on a later CR LF line", "a\r\nb ~4Ex\r\nc\r\n~07d\r\n", true, {2, 3}, "its colour code ~4E is set back by ~07 at 4:1"},
        {"a starting colour", "~1Fa\n~4Eb ~1Fc\n", true, {1, 1}, "it opens with"},
        {"a starting code that reads as a number", "~10% faster\n", false, {1, 1}, "no tilde"},
    };
    for (const Case& c : cases) {
        const ReadingChoice choice = chooseReading(c.input);
        EXPECT_EQ(choice.markup, c.markup) << c.what;
        EXPECT_EQ(choice.place, c.place) << c.what << ": " << choice.place.line << ":" << choice.place.column;
        // The reason is cut to the length of the expected text, so a row gives as much of the
        // wording as it wants to fix.
        EXPECT_EQ(choice.reason.substr(0, c.reason.size()), c.reason) << c.what << ": " << choice.reason;
    }
    // The description names the option that forces the other reading, here --from plain; the plain
    // reading below names --from markup.
    EXPECT_EQ(describeReading(chooseReading("~#1\n")),
              "read as markup, since it holds a bookmark marker ~#1 (--from plain shows every tilde as written)");
    EXPECT_NE(describeReading(chooseReading("~bob\n")).find("--from markup"), std::string::npos);
}

// The guess weighs the bytes above 7F by their neighbours and explains itself with a reason that
// usually starts with a count.
TEST(PackReading, SingleByteEncodingIsGuessedFromTheBytes) {
    struct Case {
        const char* what;
        std::string input;
        Encoding encoding;
        std::string reason;
    };
    // The same byte range holds letters in one encoding and box drawing in the other, so context
    // decides. Of the six box bytes in the fifth row of borders and runs, the two lone BA bytes
    // are not counted, which leaves 4. Byte D7 between digits is a multiplication sign and no
    // evidence of letters. With nothing telling, as in "5\xB0 C", the answer is CP1252.
    const Case cases[] = {
        {"Latin-1 letters between letters", "Ga\xEBtan Dupr\xE9", Encoding::cp1252, "2 Latin-1 letters beside letters"},
        {"Latin-1 sharp s", "Stra\xDF" "e", Encoding::cp1252, "1 Latin-1 letter"},
        {"Latin-1's first letter", "\xC0" "bout", Encoding::cp1252, "1 Latin-1 letter"},
        {"the multiplication sign is no letter", "3\xD7" "4", Encoding::cp1252, "nothing in it"},
        {"CP1252 quotes and dashes", "It\x92s \x93" "fast\x94 \x96 done", Encoding::cp1252, "4 CP1252 quotes or dashes"},
        {"box-drawing runs", "\xC9\xCD\xCD\xBB\n\xBA  \xBA", Encoding::cp437, "4 box-drawing bytes in runs"},
        {"code page 437 letters", "Caf\x82 na\x8Bve", Encoding::cp437, "2 code page 437 letters between letters"},
        {"a byte CP1252 lacks", "\x81" "ber", Encoding::cp437, "1 bytes CP1252 leaves undefined"},
        {"nothing telling", "5\xB0 C", Encoding::cp1252, "nothing in it looks like code page 437"},
    };
    for (const Case& c : cases) {
        const EncodingGuess guess = guessSingleByteEncoding(c.input);
        EXPECT_EQ(guess.encoding, c.encoding) << c.what << ": " << guess.reason;
        EXPECT_EQ(guess.reason.substr(0, c.reason.size()), c.reason) << c.what << ": " << guess.reason;
    }
}

// Checks sample spellings first, then sweeps a range of characters for spellings that would
// contain a control byte.
TEST(PackReading, CharactersWithoutAGlyphAreSpelledNeverAsControlBytes) {
    struct Case {
        char32_t character;
        // Empty and absent differ: U+FE0F has an empty spelling and simply vanishes, while U+4E2D
        // has none and remains a problem to report.
        std::optional<std::string> spelling;
    };
    const Case cases[] = {
        {U'\u00F8', "o"},  {U'\u0141', "L"},   {U'\u0219', "s"},    {U'\u00DF', "ss"},  {U'\u00E6', "ae"},
        {U'\u0159', "r"},  {U'\u010D', "c"},   {U'\u00C8', "E"},    {U'\u00DE', "TH"},  {U'\u2705', "\xFB"},
        {U'\u2714', "\xFB"}, {U'\u274C', "x"}, {U'\u2718', "x"},    {U'\u26A0', "!"},   {U'\u21D2', "=>"},
        {U'\u2014', "--"}, {U'\u20AC', "EUR"}, {U'\uFE0F', ""},     {U'\u4E2D', {}},    {U'\U0001F680', {}},
        {U'\u0416', {}},
    };
    for (const Case& c : cases) EXPECT_EQ(spellingFor(c.character), c.spelling) << describeCharacter(c.character);
    // A control-range byte would come back out of a write as a control character.
    for (char32_t c = 0x80; c < 0x3000; ++c) {
        // Characters with a glyph of their own are skipped because their byte may lie in the
        // control range: U+263A, for one, is byte 01. The rule concerns substitutes alone.
        if (cp437ByteFor(c)) continue;
        const std::optional<std::string> spelling = spellingFor(c);
        if (!spelling) continue;
        // The cast is needed where char is signed: the check mark's spelling FB would be negative
        // there and fail the comparison with 0x20.
        for (const char b : *spelling)
            ASSERT_TRUE(uint8_t(b) >= 0x20 && uint8_t(b) != 0x7F) << describeCharacter(c);
    }
    // A tick and a cross usually carry opposite meanings, so they must not end up with the same
    // spelling.
    EXPECT_NE(spellingFor(U'\u2705'), spellingFor(U'\u274C'));
}

// Builds gzip data in memory, so the test needs no files and no gzip program.
std::string gzipped(const std::string& text) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflate is called once, so the buffer must hold the whole result. The 64 extra bytes cover
    // the header, the trailer and short texts that grow when compressed.
    std::string out(text.size() + 64, '\0');
    // next_in is not const in zlib's usual declaration, but deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the unused end of the buffer, which would otherwise follow the gzip data as NUL bytes.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// textOfInput unpacks gzip first and then judges the content, so a gzipped ELF file is refused
// just like a bare one. A refusal is an error that says what was found.
TEST(PackReading, InputIsUnpackedOrRefusedByWhatItHolds) {
    const std::string news = gzipped("NEWS\n~22 fixes\n");
    struct Case {
        const char* what;
        std::string bytes;
        // True when the caller asked for raw bytes: the same four bytes with a NUL are refused
        // without it and returned unchanged with it.
        bool bytesAsked;
        std::string result;  // the text, or "error: " and the start of the message
    };
    // The cut-short row removes 6 bytes of the 8-byte gzip trailer, so the compressed text is
    // complete and the ending alone is missing. The damaged row keeps the 10-byte header and two
    // bytes of data before the garbage, so it is still recognised as gzip. A NUL is reported by a
    // position counted from 1: index 2 is byte 3. "MZ" at the start of readable text does not make
    // it a program.
    const Case cases[] = {
        {"text", "MZ stands for nothing here\n", false, "MZ stands for nothing here\n"},
        {"gzip", news, false, "NEWS\n~22 fixes\n"},
        {"two gzip members", news + gzipped("more\n"), false, "NEWS\n~22 fixes\nmore\n"},
        {"gzip cut short", news.substr(0, news.size() - 6), false, "error: compressed with gzip, but the gzip data is cut short"},
        {"gzip damaged", news.substr(0, 12) + std::string(20, 'x'), false, "error: compressed with gzip, but the gzip data is damaged"},
        {"a program", "\x7F" "ELF\x02\x01\x01", false, "error: is an ELF program, not a text (--encoding cp437"},
        {"a PDF", "%PDF-1.4\n", false, "error: is a PDF document"},
        {"a NUL byte", std::string("ab\0c", 4), false, "error: is a binary file (a NUL byte at byte 3)"},
        {"NULs asked for", std::string("ab\0c", 4), true, std::string("ab\0c", 4)},
        {"a gzipped program", gzipped("\x7F" "ELF"), false, "error: is an ELF program"},
    };
    for (const Case& c : cases) {
        const Result<std::string> text = textOfInput(c.bytes, 1000, c.bytesAsked);
        // Folds both outcomes into one string, so a row needs a single expected value.
        const std::string got = text ? *text : "error: " + text.error().message;
        EXPECT_EQ(got.substr(0, c.result.size()), c.result) << c.what;
    }
    // Unpacking stops one byte past the limit.
    const Result<std::string> large = textOfInput(gzipped(std::string(100000, 'x')), 5000, false);
    ASSERT_TRUE(large);
    // The result must be longer than the limit, since a text cut at exactly 5000 bytes would look
    // like one that fits. It must also be far shorter than the full text, which shows that
    // unpacking stopped early.
    EXPECT_GT(large->size(), 5000u);
    EXPECT_LT(large->size(), 100000u);
}

// Values from outside are echoed in messages, where a control character could act on the terminal.
// shownValue puts "?" in its place and leaves the other characters readable.
TEST(PackReading, EchoedValuesCarryNoControlCharacter) {
    struct Case {
        const char* what;
        std::string value, shown;
    };
    // A C1 control gives one "?" whether it comes as the raw byte 9B or as the UTF-8 pair C2 9B,
    // while a lone E9 is kept. The cut counts characters, not bytes: 199 letters and one accented
    // letter make 200 characters in 201 bytes, so that letter stays whole and the next one is
    // dropped.
    const Case cases[] = {
        {"a plain name", "notes.txt", "notes.txt"},
        {"UTF-8 letters", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
        {"C0 and DEL", "a\x1B]0;x\x07" "b\x7F", "a?]0;x?b?"},
        {"a raw C1 byte", "a\x9B" "31m", "a?31m"},
        {"C1 as UTF-8", "a\xC2\x9B" "31m\xC2\x85", "a?31m?"},
        {"a Latin-1 letter byte", "caf\xE9", "caf\xE9"},
        {"cut after 200 characters", std::string(250, 'x'), std::string(200, 'x') + "..."},
        {"cut between characters", std::string(199, 'x') + "\xC3\xA9\xC3\xA9", std::string(199, 'x') + "\xC3\xA9..."},
    };
    for (const Case& c : cases) EXPECT_EQ(shownValue(c.value), c.shown) << c.what;
}

}  // namespace
}  // namespace selfdoc
