// --check: what it reports on a document, how it reads a line's markup, and that the stops it
// predicts for the function keys are where the viewer's keys stop.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pack/checks/document_check.h"
#include "pack/checks/marker_reach.h"
#include "pack/reading/markup_scan.h"
#include "tests/support/test_rig.h"

namespace selfdoc {

// Shows a place as LINE:COLUMN in failure messages.
inline void PrintTo(const SourcePlace& place, std::ostream* out) { *out << place.line << ":" << place.column; }

namespace {

using namespace test;
using namespace std::string_literals;

// Runs the document check on small texts and compares its findings with lists written by hand.
// Most tests go through check(), which decodes bytes and hands the document to checkDocument, and
// expectFindings then matches place, severity and the start of the message in order. Other tests
// look at the layers below: how a row reads markup, and how markers are listed with their keys.
// One test runs the real viewer and compares where F1 stops with what the check predicted. Lines
// and columns count from 1, while the offsets into a line in the row-reading test count from 0.
struct Expected {
    size_t line, column;
    Severity severity;
    std::string start;  // the message begins with this
};

// The default is cp437, where one byte is one character, so the columns in those tests can be
// counted straight off the bytes of the literal.
std::vector<Finding> check(std::string_view input, Encoding encoding = Encoding::cp437) {
    return checkDocument(decodeDocument(input, {encoding, {}}));
}

// The expected list leaves out the closing size note, so a list of 17 entries matches 18 findings.
// Order matters: entry k is compared with finding k. A failed ASSERT here returns from this helper
// only, and the calling test goes on.
void expectFindings(const std::vector<Finding>& findings, const std::vector<Expected>& expected) {
    // Stops before the loop could index past the findings, and also guarantees that back() below
    // has an element.
    ASSERT_EQ(findings.size(), expected.size() + 1);  // the size note comes last
    for (size_t k = 0; k < expected.size(); ++k) {
        const Finding& f = findings[k];
        const Expected& e = expected[k];
        EXPECT_EQ(f.place, (SourcePlace{e.line, e.column})) << "finding " << k << ": " << f.message;
        EXPECT_EQ(f.severity, e.severity) << f.message;
        // Only the start is compared, so an expected text may break off anywhere in the message.
        EXPECT_EQ(f.message.substr(0, e.start.size()), e.start);
    }
    // The size note is about the whole document, so it carries the default place rather than a
    // line and column.
    EXPECT_EQ(findings.back().place, SourcePlace{});
}

TEST(PackCheck, ReportsEachKindOfFindingAtItsPlace) {
    const std::string document =
        "~#1 a marker in the document's first byte\n"                 // 1
        "~1FBlue: ~5 dollars, ~home, and a tilde at the end ~\n"       // 2
        "Trailing colour~4E\n"                                          // 3
        "~1F~2EOverridden\n"                                            // 4
        "\tTab, \x1B escape and a NUL \0 here\n"                        // 5
        "Markers ~#2 two, ~#x nowhere, ~#\n"                            // 6
        "Misread ~#~#3 and ~#~~#4\n"                                    // 7
        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww~1F\n"  // 8
        "back to ~07grey\n"s;  // 9
    // The list is exhaustive: a construct without an entry must yield no finding. The ESC at 5:7,
    // for one, has none of its own, while the NUL on the same line does.
    expectFindings(check(document),
                   {
                       {1, 1, Severity::warning, "marker '1' is the document's first byte: F1 never reaches it"},
                       {2, 10, Severity::warning, "this tilde shows nothing: one hex digit, '5', follows it"},
                       {2, 22, Severity::note, "a tilde before 'h' is shown as itself"},
                       {2, 52, Severity::note, "a tilde at the end of the line is shown as itself"},
                       {3, 16, Severity::warning, "colour code ~4E colours nothing on its own line"},
                       {4, 1, Severity::warning, "colour code ~1F colours nothing: ~2E follows it"},
                       {5, 1, Severity::warning, "a TAB is shown as the glyph '\xE2\x97\x8B', not as spaces (2 control"},
                       {5, 26, Severity::warning, "a NUL byte, shown as a blank"},
                       {6, 9, Severity::note, "marker '2', reached with F2"},
                       {6, 18, Severity::warning, "marker 'x' is reached by no key"},
                       {6, 31, Severity::warning, "~# at the end of the line marks nothing"},
                       {7, 9, Severity::warning, "marker '~' is reached by no key"},
                       {7, 11, Severity::warning, "F3 stops here as at a marker '3', but the screen shows '#3'"},
                       {7, 19, Severity::warning, "marker '~' is reached by no key"},
                       {7, 22, Severity::warning, "marker '4' is hidden on the screen, but F4 never stops here"},
                       {8, 81, Severity::warning, "the line is 85 cells wide"},
                       {8, 86, Severity::warning, "colour code ~1F lies past the 80th cell"},
                   });
}

TEST(PackCheck, CleanDocumentHasNotesOnly) {
    const std::vector<Finding> findings =
        check("~1EYellow on blue, ~~ a tilde\n~#1 Section one\nLine 0 ~#0 too\n\xE2\x98\xBA and \xE2\x97\x8B are glyphs\n",
              Encoding::utf8);
    expectFindings(findings, {
                                 {1, 1, Severity::note, "the document's starting colour is 1Eh, yellow on blue"},
                                 {2, 1, Severity::note, "marker '1', reached with F1"},
                                 {3, 8, Severity::note, "marker '0', reached with F10"},
                             });
    EXPECT_FALSE(needsAttention(findings));
    // The sum: the four lines hold 29, 15, 14 and 18 characters, 76 together, and a CR LF after
    // each makes 84 bytes. The line table has one entry more than there are lines, 5 entries of 2
    // bytes, so 84 + 10 = 94 and 62219 - 94 = 62125. The glyphs count one byte each, although they
    // take three in the UTF-8 input.
    EXPECT_EQ(formatFinding("doc.txt", findings.back()),
              "doc.txt: note: 84 bytes of text in 4 lines take 94 of the 62219 bytes the data space holds for text "
              "and line table: 62125 free");
}

TEST(PackCheck, ReportsWhatCannotBePackedAndWhatDoesNotFit) {
    // Columns count characters, not bytes: the euro sign takes three bytes but one column, so
    // after it and a space the second character is at column 3.
    const std::vector<Finding> findings = check("a\n\xE2\x82\xAC \xE4\xB8\xAD\n", Encoding::utf8);
    expectFindings(findings, {
                                 {2, 1, Severity::error, "U+20AC (\xE2\x82\xAC) has no glyph"},
                                 {2, 3, Severity::error, "U+4E2D (\xE4\xB8\xAD) has no glyph"},
                             });
    EXPECT_TRUE(needsAttention(findings));

    // One byte too many: 62214 + 2 for CR LF is 62216 bytes of text, and two table entries add 4,
    // which makes 62220 against a limit of 62219.
    const std::vector<Finding> large = check(std::string(62214, 'x') + "\n");
    EXPECT_EQ(large.back().severity, Severity::error);
    EXPECT_EQ(large.back().message.substr(0, 27), "the document is too large: ");

    // EF opens a three-byte UTF-8 sequence, but 'v' cannot continue it. With the automatic
    // encoding this is no error: the file is read as CP1252 and the first finding tells where
    // UTF-8 failed.
    const std::vector<Finding> notUtf8 = check("ok\nna\xEFve\n", Encoding::automatic);
    EXPECT_EQ(notUtf8.front().place, (SourcePlace{2, 3}));
    EXPECT_EQ(notUtf8.front().message.substr(0, 46), "not UTF-8 here, so the file is read as CP1252,");
    EXPECT_EQ(notUtf8.front().told, Told::encoding);
}

TEST(PackCheck, ColourCodeThatReadsAsANumberIsLikelyAnAccident) {
    struct Case {
        const char* line;
        std::optional<size_t> column;  // of the accident found, if any
    };
    const Case cases[] = {
        {"(~13GB of pictures)", 2},
        {"(~13GB) takes ~10 minutes", 2},            // and the second, listed apart
        {"takes ~10 minutes", 7},
        {"about ~100 of them", 7},
        {"~0CNote:~07 press ~70Esc~07 to stop", {}},  // undone on its line
        {"~12 a line coloured from its start, never set back", 1},
        {"~22 fixes since 2.3", 1},
        {"Files live in ~bob/notes and ~ada/src.", 30},  // ~bo is no code; ~ad is
        {"~bEN/notes", 1},
        {"a ~Fanote~07 set back on its line", {}},
        {"a ~1Eyellow~0E word", {}},               // a hex letter: written as markup
        {"reset to the start ~07 here", {}},         // the colour the document starts in
        {"~~13GB written with the tilde escaped", {}},
        {"first ~70inverse~07 then ~13GB", 26},    // the last code of the line counts
    };
    // "Title" goes first so that a code at the start of the tested line is not taken for the
    // document's starting colour, to which a text may return freely.
    for (const Case& c : cases) {
        // Other findings, such as the size note, come with every check, so only those told as
        // accidental colour are kept.
        std::vector<Finding> accidents;
        for (const Finding& f : check("Title\n"s + c.line + "\n"))
            if (f.told == Told::accidentalColour) accidents.push_back(f);
        // Compares presence only, so a line with two accidents passes as well. It also ends the
        // test before front() could be called on an empty list.
        ASSERT_EQ(accidents.size() > 0, c.column.has_value()) << c.line;
        if (!c.column) continue;
        EXPECT_EQ(accidents.front().place, (SourcePlace{2, *c.column})) << c.line;
        EXPECT_EQ(accidents.front().severity, Severity::warning);
        EXPECT_NE(accidents.front().message.find("--from plain"), std::string::npos);
    }
    // A code set back on a later line is markup written on purpose.
    EXPECT_FALSE(needsAttention(check("~4E Heading\nstill yellow\n~07back\n")));
    // A document that starts in a colour may go back to it anywhere.
    EXPECT_FALSE(needsAttention(check("~13Cyan on blue\nmore ~13 of it\n")));
    const std::vector<Finding> told = findingsToldWhenPacking(check("~13GB and ~10 min\nand ~20 more\n"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().place, (SourcePlace{1, 11}));
    EXPECT_NE(told.front().message.find("(2 such places; --check lists each)"), std::string::npos);
}

TEST(PackCheck, LineBeyondTheReachOfRight) {
    const std::string line = std::string(1200, 'r') + "\n";
    const std::vector<Finding> findings = check(line);
    ASSERT_EQ(findings.size(), 3u);
    // The last column ever scrolled into view is 1020 + 80 = 1100, so the unreachable part starts
    // at 1101. This finding is second because the warning about the line's width, at column 81,
    // comes before it.
    EXPECT_EQ(findings[1].place, (SourcePlace{1, 1101}));
    EXPECT_EQ(findings[1].message.substr(0, 42), "the view scrolls at most 1020 bytes right:");
}

// The cells a row shows of a line drawn from byte `from`, as the check reads them: the
// shown items up to where the row stops reading.
std::string cellsAsRead(std::string_view line, size_t from) {
    // An offset beyond the line's end is legal for the view, but substr would throw on it. "plain
    // text" from byte 20 starts at 10 and gives an empty row.
    const size_t start = std::min(from, line.size());
    // This end counts from the start of the line, while item.at counts from the cut, hence start +
    // item.at in the loop.
    const size_t end = drawnEnd(line, from);
    std::string cells;
    for (const LineMarkup& item : readAsDrawn(line.substr(start)))
        if (item.takesCell() && start + item.at < end) cells += char(item.value);
    return cells;
}

TEST(PackCheck, ReadsALineAsTheRowShowsIt) {
    // From byte 0 the two ~~ pairs fill cells 79 and 80, so reading stops at byte 82, before the
    // colour code. From byte 20 the whole line takes only 70 cells and is read to its end, byte
    // 95.
    const std::string wide = std::string(78, 'a') + "~~~~~1F" + std::string(10, 'b');
    // A colour code takes bytes but no cell: 30 + 3 + 50 = 83 bytes fill the 80 cells from byte 0,
    // and from byte 20 it is 10 c and 70 d, ending at byte 103.
    const std::string coloured = std::string(30, 'c') + "~2E" + std::string(90, 'd');
    struct Case {
        std::string line;
        size_t from;        // the view's offset: 0, or one press of Right
        std::string cells;  // what the row shows
        size_t end;         // the byte past the last one the row reads
    };
    // A scrolled row starts reading at its offset, even in the middle of markup. In the "hides
    // three" line byte 20 is the # of ~#~, whose tilde is cut off, so the # is shown and the next
    // two tildes now read as an escaped one.
    const Case cases[] = {
        {"plain text", 0, "plain text", 10},
        {"plain text", 20, "", 10},
        {"~1Fcolour ~~ tilde ~5x vanish ~g shown ~#1 marker ~", 0, "colour ~ tilde 5x vanish ~g shown  marker ~", 51},
        {"~1Fcolour ~~ tilde ~5x vanish ~g shown ~#1 marker ~", 20, "5x vanish ~g shown  marker ~", 51},
        {"~#~#1 hides three, ~#~~#1 hides six, ~~~#2", 0, "#1 hides three,  hides six, ~", 42},
        {"~#~#1 hides three, ~#~~#1 hides six, ~~~#2", 20, "#~#1 hides six, ~", 42},
        {"end with a digit ~A", 0, "end with a digit A", 19},
        {"end with a digit ~A", 20, "", 19},
        {"end with a marker ~#", 0, "end with a marker ", 20},
        {"end with a marker ~#", 20, "", 20},
        {wide, 0, std::string(78, 'a') + "~~", 82},
        {wide, 20, std::string(58, 'a') + "~~" + std::string(10, 'b'), 95},
        {coloured, 0, std::string(30, 'c') + std::string(50, 'd'), 83},
        {coloured, 20, std::string(10, 'c') + std::string(70, 'd'), 103},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellsAsRead(c.line, c.from), c.cells) << c.line << " from byte " << c.from;
        EXPECT_EQ(drawnEnd(c.line, c.from), c.end) << c.line << " from byte " << c.from;
    }
}

TEST(PackCheck, MarkersAreWhereTheFunctionKeysStop) {
    const std::string document =
        "Top ~#1 in the first line\r\n"
        "~#1 start, then ~#1 again ~#2\r\n"
        "~~#1 escaped, ~#~#1 misread, ~#~~#1 hidden\r\n"
        "Nothing here\r\n"
        "~#1~#1 twice\r\n";
    // Where the check says each key stops: its reachable markers and its false stops.
    std::set<std::pair<size_t, size_t>> predicted;
    for (const Finding& f : checkDocument(decodeDocument(document, {Encoding::cp437, {}})))
        if (f.message.find("reached with F1") != std::string::npos || f.message.rfind("F1 stops here", 0) == 0)
            predicted.insert({f.place.line, f.place.column});
    ASSERT_EQ(predicted.size(), 6u);

    TestRig rig(document);
    // Twelve presses are twice the number of predicted stops, which leaves room for a stop the
    // check did not foresee to show up.
    rig.run(std::vector<Key>(12, keys::function(1)));
    std::set<std::pair<size_t, size_t>> visited;
    // Index 0 is the wait before the first press, so its screen is no stop.
    for (size_t k = 1; k < rig.keys.waits().size(); ++k) {
        // Line and column are read from fixed fields of the status row. std::stoul skips leading
        // blanks but throws when a field holds no number, so moving those fields breaks this test.
        const std::string status = rowText(rig.keys.waits()[k].screen, 24);
        visited.insert({std::stoul(status.substr(67, 4)), std::stoul(status.substr(76, 3))});
    }
    // Comparing the sets fails both for a stop that was not predicted and for a prediction where
    // the key does not stop.
    EXPECT_EQ(visited, predicted);
}

TEST(PackCheck, ListsMarkersWithTheirKeys) {
    // Markers that no key reaches are listed too, in the order of the text. The last ~# is
    // followed by CR LF, which is not taken as the marker's character.
    const std::vector<MarkerEntry> markers = listMarkers("a~#1\r\n~#0b~#z\r\n~#\r\n");
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_EQ(markers[0].reach, MarkerReach::byKeyFromTop);
    EXPECT_EQ(markers[1].place, (SourcePlace{2, 1}));
    EXPECT_EQ(keyForMarker(markers[1].character), "F10");
    EXPECT_EQ(markers[2].reach, MarkerReach::noKey);
    EXPECT_EQ(markers[3].reach, MarkerReach::lineEnd);
}

}  // namespace
}  // namespace selfdoc
