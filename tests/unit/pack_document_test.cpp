// The pack path for a document: encodings, line ends, titles and the size limit, from input
// bytes to the data space the viewer reads.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "document/document_image.h"
#include "pack/image/document_packer.h"
#include "pack/image/image_builder.h"
#include "pack/reading/utf8_transcoder.h"

namespace selfdoc {

// Shows a place as LINE:COLUMN in failure messages.
inline void PrintTo(const SourcePlace& place, std::ostream* out) { *out << place.line << ":" << place.column; }

namespace {

// Short names at namespace scope, so that the tables below can name an encoding in one word and
// keep a case on one or two lines.
constexpr Encoding automatic = Encoding::automatic, utf8 = Encoding::utf8, cp437 = Encoding::cp437,
                   latin1 = Encoding::latin1, cp1252 = Encoding::cp1252;

// The parentheses matter: with braces, std::string would take n and c as a list of two characters
// instead of a count and a fill character.
std::string repeated(size_t n, char c) { return std::string(n, c); }

// Each row goes through packDocument and is read back with extractText, so the comparison covers
// what landed in the data space and not an intermediate text. The same space must also pass
// validateImage and hold the right line count.
TEST(PackDocument, InputBecomesCp437TextWithCrLfLineEnds) {
    struct Case {
        const char* what;
        std::string input;
        Encoding encoding;
        // Empty means that a character without a glyph is an error. A row that sets it expects
        // that byte in place of whatever cannot be packed.
        std::optional<uint8_t> replacement;
        std::string text;  // the packed text
    };
    // CR LF is taken as one line end before a lone CR or LF is. In "a\r\r\nb\n\rc" the first CR
    // ends "a", CR LF ends an empty line, LF ends "b", the next CR ends another empty line, and
    // "c" gets the end it lacks: five lines. Bad UTF-8 is replaced byte by byte, so FF and C3 in
    // "a\xFF\xC3z" give two marks and the "z" survives. The row with U+0000 passes its length,
    // since a plain literal would stop at the NUL.
    const Case cases[] = {
        {"CR LF cp437 is kept byte for byte", "\xB3 box \xC4\x01\x09\x7F\r\nline\r\n", cp437, {},
         "\xB3 box \xC4\x01\x09\x7F\r\nline\r\n"},
        {"LF ends a line", "a\nb\n", cp437, {}, "a\r\nb\r\n"},
        {"a lone CR ends a line", "a\rb\r", cp437, {}, "a\r\nb\r\n"},
        {"mixed ends, CR CR LF is two lines", "a\r\r\nb\n\rc", cp437, {}, "a\r\n\r\nb\r\n\r\nc\r\n"},
        {"a missing last line end is added", "a\r\nlast", cp437, {}, "a\r\nlast\r\n"},
        {"an empty input stays empty", "", automatic, {}, ""},
        {"UTF-8 letters, box drawing, arrows", "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x82 \xE2\x86\x92 \xCF\x80\n", utf8, {},
         "Caf\x82 \xC4\xB3 \x1A \xE3\r\n"},
        {"control-range glyphs and control characters", "\xE2\x98\xBA\x01\t\xE2\x97\x8B\x7F\xE2\x8C\x82", utf8, {},
         std::string("\x01\x01\x09\x09\x7F\x7F\r\n")},
        {"U+0000 is the NUL byte", std::string("a\0b", 3), utf8, {}, std::string("a\0b\r\n", 5)},
        {"a byte-order mark is dropped", "\xEF\xBB\xBFhi\n", automatic, {}, "hi\r\n"},
        {"auto reads valid UTF-8 as UTF-8", "\xC3\xA9\n", automatic, {}, "\x82\r\n"},
        {"auto reads letters between letters as CP1252", "\xE9t\xE9\n", automatic, {}, "\x82t\x82\r\n"},
        {"auto reads box-drawing runs as cp437", "\xC9\xCD\xBB\n", automatic, {}, "\xC9\xCD\xBB\r\n"},
        {"cp437 keeps a byte-order mark as bytes", "\xEF\xBB\xBFx", cp437, {}, "\xEF\xBB\xBFx\r\n"},
        {"--replace stands for a character with no glyph", "\xE4\xB8\xAD!\n", utf8, uint8_t('?'), "?!\r\n"},
        {"--replace stands for bytes that are not UTF-8", "a\xFF\xC3z", utf8, uint8_t('#'), "a##z\r\n"},
        {"--replace stands for the glyphs of CR and LF", "\xE2\x99\xAA\xE2\x97\x99", utf8, uint8_t('*'), "**\r\n"},
        {"auto reads UTF-8 when its characters are as many as its bad bytes", "caf\xC3\xA9 na\xEFve\n", automatic,
         uint8_t('?'), "caf\x82 na?ve\r\n"},
        {"latin1 letters", "caf\xE9 \xFC\xDF \xB0\n", latin1, {}, "caf\x82 \x81\xE1 \xF8\r\n"},
        {"cp1252 letters, and its C1 bytes as latin1 has none", "caf\xE9 \x80\x93\n", cp1252, uint8_t('?'),
         "caf\x82 ??\r\n"},
    };
    for (const Case& c : cases) {
        // The braces fill the encoding and the replacement; other settings keep their defaults.
        // The title is empty, so the row tests the text alone.
        const Result<std::vector<uint8_t>> space = packDocument(c.input, "", {c.encoding, c.replacement});
        // This has to be an ASSERT, because the lines below dereference the result. A failure ends
        // the whole test, so later rows do not run.
        ASSERT_TRUE(space) << c.what << ": " << space.error().message;
        EXPECT_EQ(extractText(*space), c.text) << c.what;
        // The image gets a bare pointer into the vector, so space must stay alive and unchanged
        // while image is in use.
        const DocumentImage image(space->data());
        EXPECT_EQ(validateImage(image), ImageProblem::none) << c.what;
        // The image counts one line more than the text has line ends, for the position after the
        // last CR LF. "a\r\nb\r\n" has two and gives 3; the empty text has none and gives 1.
        EXPECT_EQ(size_t(image.lineCount()), countLines(c.text) + 1) << c.what;
    }
}

// Each row must be refused, with the first problem at the expected place and the message a user
// would see beginning as written. No replacement is passed, since one would turn such characters
// into packed bytes.
TEST(PackDocument, WhatCannotBePackedIsNamedAtItsLineAndColumn) {
    struct Case {
        const char* what;
        std::string input;
        Encoding encoding;
        SourcePlace place;  // columns count characters
        std::string message;
    };
    // In the first row the second line holds a two-byte letter, a three-byte box character and a
    // space before the bad character. That makes column 4, where counting bytes would give 7. In
    // the row with one stray byte, three valid multi-byte characters outweigh it, so automatic
    // detection stays with UTF-8 and reports the byte instead of switching encoding.
    const Case cases[] = {
        {"a character with no glyph", "ok\n\xC3\xA9\xE2\x94\x80 \xE4\xB8\xAD\n", utf8, {2, 4},
         "U+4E2D (\xE4\xB8\xAD) has no glyph in code page 437"},
        {"the byte-order mark counts no column", "\xEF\xBB\xBF\xE2\x82\xAC", automatic, {1, 1},
         "U+20AC (\xE2\x82\xAC) has no glyph in code page 437"},
        {"after a lone CR", "a\rb\xF0\x9F\x98\x80", automatic, {2, 2},
         "U+1F600 (\xF0\x9F\x98\x80) has no glyph in code page 437"},
        {"an invisible character is described", "x\xE2\x80\x8B", utf8, {1, 2},
         "U+200B (an invisible formatting character) has no glyph in code page 437"},
        {"a combining mark is described", "e\xCC\x81", utf8, {1, 2},
         "U+0301 (a combining mark) has no glyph in code page 437"},
        {"the glyph of CR", "a \xE2\x99\xAA", utf8, {1, 3},
         "U+266A (\xE2\x99\xAA) is the glyph of the CR byte, which always ends a line: the viewer cannot show it"},
        {"bytes that are not UTF-8", "\xC3\xA9\xC3(", utf8, {1, 2}, "not UTF-8 (byte C3)"},
        {"a surrogate is not UTF-8", "\xED\xA0\x80", utf8, {1, 1}, "not UTF-8 (byte ED)"},
        {"one stray byte in a mostly UTF-8 file", "\xE2\x94\x8C\xE2\x94\x80 caf\xC3\xA9\nna\xEFve\n", automatic, {2, 3},
         "not UTF-8 (byte EF); read the file with --encoding latin1, cp1252 or cp437 if it is written in one of "
         "those"},
        {"a byte cp1252 leaves undefined", "ok \x81", cp1252, {1, 4},
         "byte 81 stands for no character in this encoding"},
        {"cp1252's euro sign, without transliteration", "5 \x80", cp1252, {1, 3},
         "U+20AC (\xE2\x82\xAC) has no glyph in code page 437"},
    };
    for (const Case& c : cases) {
        const Result<std::vector<uint8_t>> space = packDocument(c.input, "", {c.encoding, {}});
        ASSERT_FALSE(space) << c.what;
        EXPECT_EQ(space.error().place, c.place) << c.what;
        // The visible form is NAME:LINE:COLUMN: MESSAGE, for example "doc.txt:2:4: U+4E2D ...".
        const std::string shown =
            "doc.txt:" + std::to_string(c.place.line) + ":" + std::to_string(c.place.column) + ": " + c.message;
        // The message is cut to the length of the expected text, so a row fixes how it begins and
        // leaves open what may follow, such as a hint.
        EXPECT_EQ(formatPackError(about("doc.txt", space.error())).substr(0, shown.size()), shown) << c.what;
    }
}

// These rows call decodeDocument directly, one step before packing, because the decoded document
// also exposes its problems, transliterations and control byte positions.
TEST(PackDocument, ReadingSettingsShowTheTextAsWritten) {
    struct Case {
        const char* what;
        std::string input;
        DecodeSettings settings;
        std::string text;
    };
    // The two braces are the encoding and the replacement. Each further setting is switched on
    // alone, so a failing row points at one feature.
    DecodeSettings ascii{utf8, {}};
    ascii.transliterate = true;
    DecodeSettings tabs{cp437, {}};
    tabs.tabStop = 8;
    // UTF-8 is chosen here so that a letter of two bytes stands before a tab. In "a\tb\xC3\xA9\tc"
    // the "b" is at cell 4 and the accented letter at cell 5, so the second tab adds two spaces to
    // reach 8; counting bytes would add one.
    DecodeSettings narrowTabs{utf8, {}};
    narrowTabs.tabStop = 4;
    // Plain input still becomes markup text inside, so a tilde is doubled to show as itself: "~~"
    // turns into "~~~~".
    DecodeSettings plain{cp437, {}};
    plain.format = InputFormat::plain;
    // With 12 cells, "one two three" needs 13 and breaks before "three". "colour words" is exactly
    // 12 and stays together, because ~0E and ~07 take no cells. The 14-letter word is left whole
    // on a line of its own.
    DecodeSettings wrapped{cp437, {}};
    wrapped.wrapWidth = 12;
    // A tab at a stop moves on to the next one: after "12345678" it adds eight spaces, after
    // "1234567" one. The euro sign literal is split before the "5", which would otherwise be read
    // as another digit of the hex escape.
    const Case cases[] = {
        {"typographic punctuation in its ASCII spelling",
         "it\xE2\x80\x99s \xE2\x80\x9Cso\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\xA6 \xE2\x82\xAC" "5 \xC2\xA9 \xE2\x84\xA2\xE2\x80\x89!\n",
         ascii, "it's \"so\" - -- ... EUR5 (c) (TM) !\r\n"},
        {"tabs to the next stop of 8", "\tx\nab\tc\n1234567\t8\n12345678\t9\n", tabs,
         "        x\r\nab      c\r\n1234567 8\r\n12345678        9\r\n"},
        {"tabs to the next stop of 4", "a\tb\xC3\xA9\tc\n", narrowTabs, "a   b\x82  c\r\n"},
        {"plain text: every tilde shows", "~13GB ~~ ~#1\n", plain, "~~13GB ~~~~ ~~#1\r\n"},
        {"wrapped at spaces, markup taking no cell, a long word whole",
         "one two three four\n~0Ecolour~07 words here\nabcdefghijklmn end\ntwelve cells\n", wrapped,
         "one two\r\nthree four\r\n~0Ecolour~07 words\r\nhere\r\nabcdefghijklmn\r\nend\r\ntwelve cells\r\n"},
    };
    for (const Case& c : cases) {
        const DecodedDocument document = decodeDocument(c.input, c.settings);
        EXPECT_TRUE(document.problems.empty()) << c.what;
        EXPECT_EQ(document.text, c.text) << c.what;
    }
    const DecodedDocument spelled = decodeDocument("ok\nit\xE2\x80\x99s \xE2\x80\x94\n", ascii);
    EXPECT_EQ(spelled.transliterations.count, 2u);
    EXPECT_EQ(spelled.transliterations.first, (SourcePlace{2, 3}));
    EXPECT_EQ(spelled.transliterations.firstCharacter, U'\u2019');
    // Control bytes keep their places in wrapped text.
    const DecodedDocument controls = decodeDocument("aaaa bbbb cccc \x01\n", wrapped);
    // front() on an empty vector is undefined, so the size is asserted first.
    ASSERT_EQ(controls.controlBytes.size(), 1u);
    // The stored positions are offsets into the final text. The break after "bbbb" turns one space
    // into CR LF, which moves the control byte from offset 15 to 16; an offset taken before
    // wrapping would point at the space.
    EXPECT_EQ(controls.text[controls.controlBytes.front()], '\x01');
    // A character with no ASCII spelling is still a problem.
    EXPECT_EQ(decodeDocument("\xE4\xB8\xAD", ascii).problems.size(), 1u);
}

// A document with many bad characters gives one error that carries the others in its "more" list.
// The list is capped, so 25 euro signs give 20 named problems and a count of the remaining 5.
TEST(PackDocument, NamesTwentyProblemsThenCountsTheRestAndHints) {
    std::string input;
    for (int k = 0; k < 25; ++k) input += "\xE2\x82\xAC\n";
    const Result<std::vector<uint8_t>> space = packDocument(input, "", {utf8, {}});
    ASSERT_FALSE(space);
    const PackError& error = space.error();
    EXPECT_EQ(error.place, (SourcePlace{1, 1}));
    // The size is asserted because fixed indices follow. The first problem is the error itself and
    // does not appear in the list.
    ASSERT_EQ(error.more.size(), 21u);  // 19 more problems, the count, the hint
    EXPECT_EQ(error.more[18].place, (SourcePlace{20, 1}));
    EXPECT_EQ(error.more[19].message, "and 5 more");
    EXPECT_EQ(error.more[20].message, "--replace CHAR puts CHAR in their place");
    // The count belongs to no single place, so it is printed with the file name but without line
    // and column.
    EXPECT_EQ(formatPackError(about("doc.txt", error).more[19]), "doc.txt: and 5 more");
    // A file that is not UTF-8 gets no hint to replace its characters.
    const Result<std::vector<uint8_t>> notUtf8 = packDocument("\xFF\n", "", {utf8, {}});
    ASSERT_FALSE(notUtf8);
    EXPECT_TRUE(notUtf8.error().more.empty());
}

TEST(PackDocument, EveryGlyphComesBackAsItsByte) {
    // UTF-8 text of all 256 glyphs the viewer draws packs to the bytes that draw them.
    for (int b = 0; b < 256; ++b) {
        // The glyphs of these two bytes cannot be packed, since the bytes end lines in the text;
        // the refusal for the CR glyph is tested above.
        if (b == '\r' || b == '\n') continue;
        std::string glyph;
        appendUtf8(glyph, cp437ToUnicode[size_t(b)]);
        const Result<std::vector<uint8_t>> space = packDocument(glyph, "", {utf8, {}});
        ASSERT_TRUE(space) << "byte " << b << ": " << space.error().message;
        // The count-and-character constructor makes a string of one byte even for byte 0. The CR
        // LF is the line end added to input that has none.
        EXPECT_EQ(extractText(*space), std::string(1, char(b)) + "\r\n") << "byte " << b;
    }
}

// A title takes two steps: encodeTitle turns it into code page bytes, then packDocument centres
// those bytes in the title line. The rows check both results.
TEST(PackDocument, TitleIsEncodedAndCentredWithNulPadding) {
    struct Case {
        std::string title;
        DecodeSettings settings;
        std::string bytes;  // as encoded
        size_t pad;         // NUL bytes before it
    };
    // The padding before the title is (80 - length) / 2 rounded down, so an odd space goes to the
    // end: "ABC" gets 38 NULs before it and 39 after. Lengths count encoded bytes: "M\xC3\xBCller
    // \xE2\x94\x80" is 11 bytes of UTF-8 but 8 as encoded, hence 36. "\xFC" is split from "ber"
    // because b and e are hex digits and would join the escape.
    const Case cases[] = {
        {"", {}, "", 40},
        {"A", {}, "A", 39},
        {"AB", {}, "AB", 39},
        {"ABC", {}, "ABC", 38},
        {repeated(79, 't'), {}, repeated(79, 't'), 0},
        {repeated(80, 't'), {}, repeated(80, 't'), 0},
        {"M\xC3\xBCller \xE2\x94\x80", {}, "M\x81ller \xC4", 36},
        {"\xFC" "ber", {automatic, {}}, "\xFC" "ber", 38},  // not UTF-8: taken as cp437 bytes
        {"\xC3\xBC", {cp437, {}}, "\xC3\xBC", 39},
        {"\xE4\xB8\xAD", {utf8, uint8_t('?')}, "?", 39},
    };
    for (const Case& c : cases) {
        const Result<std::string> title = encodeTitle(c.title, c.settings);
        ASSERT_TRUE(title) << c.title;
        EXPECT_EQ(*title, c.bytes);
        const Result<std::vector<uint8_t>> space = packDocument("x\n", *title, {});
        ASSERT_TRUE(space) << space.error().message;
        // The title is read from its fixed place in the data space. Both pads are compared too, so
        // a stray byte around the title would fail the row.
        const std::string line(space->begin() + titleAddress, space->begin() + titleAddress + titleLength);
        EXPECT_EQ(line, std::string(c.pad, '\0') + c.bytes + std::string(80 - c.pad - c.bytes.size(), '\0')) << c.title;
    }
    const Result<std::string> unshown = encodeTitle("ab\xE4\xB8\xAD", {});
    ASSERT_FALSE(unshown);
    EXPECT_EQ(unshown.error().place, (SourcePlace{1, 3}));
    // The bytes go to packDocument without encodeTitle, so the length check tested here is the one
    // in packing.
    const Result<std::vector<uint8_t>> tooLong = packDocument("x\n", repeated(81, 't'), {});
    ASSERT_FALSE(tooLong);
    EXPECT_NE(tooLong.error().message.find("at most 80"), std::string::npos) << tooLong.error().message;
}

// Text and line table share 62219 bytes. The table takes two bytes a line and two more, so one
// line costs 4 and leaves 62215 for its text with CR LF.
TEST(PackDocument, SizeLimitIsTextPlusTwoBytesALinePlusTwo) {
    struct Case {
        const char* what;
        std::string input;
        bool fits;
    };
    // 15554 empty lines are 31108 bytes of text and a table of 31110, 62218 together; one more
    // line makes 62222. The last row is 41000 bytes as written and would fit with its table of
    // 20002, but CR LF adds 10000 bytes and takes it to 71002.
    const Case cases[] = {
        {"one line of 62213 bytes: exactly full", repeated(62213, 'x') + "\n", true},
        {"one byte more", repeated(62214, 'x') + "\n", false},
        {"the same without a last line end", repeated(62213, 'x'), true},
        {"15554 empty lines: one byte short of full", repeated(15554, '\n'), true},
        {"15555 empty lines", repeated(15555, '\n'), false},
        {"LF ends grow into CR LF past the limit", repeated(31000, 'x') + repeated(10000, '\n'), false},
    };
    for (const Case& c : cases) {
        const Result<std::vector<uint8_t>> space = packDocument(c.input, "", {cp437, {}});
        EXPECT_EQ(bool(space), c.fits) << c.what;
        if (!space) {
            EXPECT_NE(space.error().message.find("the data space holds 62219"), std::string::npos)
                << space.error().message;
        }
    }
    // The whole message is compared, to keep its sums consistent: 62214 characters and LF are
    // 62215 bytes, CR LF makes 62216, and the 4-byte table brings the total to 62220.
    const Result<std::vector<uint8_t>> refused = packDocument(repeated(62214, 'x') + "\n", "", {cp437, {}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message,
              "the document is too large: 62215 bytes as written become 62216 bytes of text (tab expansion adds 0, CR "
              "LF line ends add 1), and its 1 line takes a line table of 4 bytes: 62220 bytes where the data space "
              "holds 62219 for text and line table, 1 too many; --tabs 0 saves nothing here (no TAB was expanded); "
              "--wrap only adds line ends, so it cannot help");
    // What reading adds is told apart, and the size comes before any character that cannot be packed.
    DecodeSettings tabbed{cp437, {}};
    tabbed.tabStop = 8;
    // This overrides the cp437 given at construction, so that the three bytes after the tabs are
    // read as one character without a glyph.
    tabbed.encoding = utf8;
    // 8000 tabs grow to 64000 spaces, adding 56000. The character without a glyph counts as one
    // byte, then come 30 spaces, "x" and CR LF: 64034. Both the size and the character are
    // problems here, and the size must be the one reported.
    const Result<std::vector<uint8_t>> grown =
        packDocument(repeated(8000, '\t') + "\xE4\xB8\xAD" + repeated(30, ' ') + "x\n", "", tabbed);
    ASSERT_FALSE(grown);
    EXPECT_EQ(grown.error().message.substr(0, 125),
              "the document is too large: 8035 bytes as written become 64034 bytes of text (tab expansion adds 56000, "
              "CR LF line ends add 1)");
    EXPECT_NE(grown.error().message.find("--tabs 0 keeps each TAB one byte (56000 fewer)"), std::string::npos)
        << grown.error().message;
}

// Input beyond a bound that depends on the encoding is refused by its length alone, with a message
// that names the bound. The loop tries one byte more than that; the second half checks that the
// bound does not shut out a document that fits.
TEST(PackDocument, InputLongerThanAnyFittingDocumentIsRefusedUnread) {
    for (const Encoding encoding : {automatic, utf8, cp437}) {
        const size_t limit = inputLimitFor(encoding);
        const Result<std::vector<uint8_t>> space = packDocument(repeated(limit + 1, 'x'), "", {encoding, {}});
        ASSERT_FALSE(space);
        EXPECT_NE(space.error().message.find("more than " + std::to_string(limit) + " bytes"), std::string::npos);
    }
    // The limit leaves room for the largest input that fits: four-byte characters, each
    // replaced by one byte, behind a byte-order mark.
    std::string input = "\xEF\xBB\xBF";
    // 62213 characters of four bytes, the mark and CR LF make 248857 bytes of input. Replaced one
    // for one they are 62213 bytes of text, which fills the data space exactly.
    for (int k = 0; k < 62213; ++k) input += "\xF0\x9F\x98\x80";
    input += "\r\n";
    ASSERT_LE(input.size(), inputLimitFor(utf8));
    const Result<std::vector<uint8_t>> space = packDocument(input, "", {utf8, uint8_t('?')});
    EXPECT_TRUE(space) << space.error().message;
}

TEST(PackDocument, EmptyDocumentHasLineCountOne) {
    const Result<std::vector<uint8_t>> space = packDocument("", "", {});
    ASSERT_TRUE(space);
    const DocumentImage image(space->data());
    EXPECT_EQ(image.lineCount(), 1);
    EXPECT_EQ(image.textLength(), 0);
    EXPECT_EQ(image.lineStart(0), textAddress);
}

}  // namespace
}  // namespace selfdoc
