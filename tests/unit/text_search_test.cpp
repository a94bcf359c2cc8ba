// Text search: the order lines are visited in, the case fold, F and C, and the find prompt.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "viewer/commands/text_search.h"
#include "tests/support/document_text.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using namespace test;
using namespace std::string_literals;

// Turns a line's start address back into its index by scanning the line table. The end-of-text
// entry counts in lineCount(), so a search that visited it would show up with an index of its own,
// such as 5 after five text lines; an address that starts no line shows up as -1.
int lineIndexOf(const DocumentImage& image, uint16_t start) {
    for (int16_t i = 0; i < image.lineCount(); ++i)
        if (image.lineStart(i) == start) return i;
    return -1;
}

// A line test that asks a function.
class LineTestBy final : public LineTest {
public:
    // The lambdas passed in capture locals by reference, so an object must not outlive those
    // locals. Both uses build a temporary, which lives until searchLines has returned.
    explicit LineTestBy(std::function<std::optional<uint16_t>(uint16_t, uint16_t)> test) : test_(std::move(test)) {}
    std::optional<uint16_t> match(uint16_t lineStart, uint16_t from) const override { return test_(lineStart, from); }

private:
    std::function<std::optional<uint16_t>(uint16_t, uint16_t)> test_;
};

// Every (line:byte) searchLines hands to its test, in order, when no line is a hit.
std::string visits(const DocumentImage& image, int32_t s, int32_t p) {
    std::string out;
    const auto hit = searchLines(image, s, p, LineTestBy([&](uint16_t lineStart, uint16_t from) {
        out += (out.empty() ? "" : " ") + std::to_string(lineIndexOf(image, lineStart)) + ":" +
               std::to_string(from - lineStart);
        return std::optional<uint16_t>();
    }));
    EXPECT_FALSE(hit);
    return out;
}

TEST(TextSearch, LinesAreVisitedFromTheStartLineOnThenFromLineOne) {
    const std::string five = documentOf({"ab", "cd", "ef", "gh", "ij"});  // lineCount 6
    struct Case {
        const char* what;
        std::string text;
        int32_t s, p;
        const char* visits;
    };
    const Case cases[] = {
        {"the rest of line s, the lines after it, then 1 ... s", five, 2, 1, "2:1 3:0 4:0 1:0 2:0"},
        {"line 0 only in the first pass", five, 0, 1, "0:1 1:0 2:0 3:0 4:0"},
        {"p at the CR: nothing in the first pass", five, 0, 2, "1:0 2:0 3:0 4:0"},
        {"p beyond the CR", five, 1, 500, "2:0 3:0 4:0 1:0"},
        {"from the last text line", five, 4, 0, "4:0 1:0 2:0 3:0 4:0"},
        {"s is the end-of-text entry", five, 5, 1, "1:0 2:0 3:0 4:0"},
        {"s one past it (C after going to line lineCount)", five, 6, 0, "1:0 2:0 3:0 4:0"},
        {"s beyond any 16-bit line", five, 32768, 0, "1:0 2:0 3:0 4:0"},
        {"a document of no lines", "", 0, 1, ""},
        {"a document of one line", "x\r\n", 0, 0, "0:0"},
        {"one line, from the line after it", "x\r\n", 1, 0, ""},
        {"a line longer than 32767 bytes", std::string(40000, 'y') + "\r\nz\r\n", 0, 32768, "0:32768 1:0"},
        {"the first pass at the last byte of a long line", std::string(40000, 'y') + "\r\n", 0, 39999, "0:39999"},
        {"and at its CR", std::string(40000, 'y') + "\r\n", 0, 40000, ""},
    };
    for (const Case& c : cases) {
        TestRig rig(c.text);
        EXPECT_EQ(visits(rig.image, c.s, c.p), c.visits) << c.what;
    }
}

TEST(TextSearch, FirstHitEndsTheSearchWithWhatTheTestReported) {
    TestRig rig(documentOf({"a", "b", "c", "d"}));
    std::vector<int> tested;
    const auto hit = searchLines(rig.image, 1, 0, LineTestBy([&](uint16_t lineStart, uint16_t) {
        const int line = lineIndexOf(rig.image, lineStart);
        tested.push_back(line);
        return line == 2 ? std::optional<uint16_t>(7) : std::nullopt;
    }));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->line, 2);
    EXPECT_EQ(hit->found, 7);
    EXPECT_EQ(tested, (std::vector<int>{1, 2}));
}

// A command for the table: "F:text" types text and Enter, "F:" Enter alone, "Esc" is F then Esc,
// "C" continues.
void runCommand(TestRig& rig, const std::string& command) {
    if (command == "C") {
        findAgain(rig.viewer);
        return;
    }
    if (command == "Esc") {
        rig.keys.add({keys::esc});
    } else {
        // Home empties the field first, whatever the last F left in it.
        rig.keys.add(std::vector<Key>{keys::home} + keys::typing(command.substr(2)) + std::vector<Key>{keys::enter});
    }
    find(rig.viewer);
}

TEST(TextSearch, FindAndContinueMoveTheViewToTheNextLineThatHoldsTheText) {
    std::vector<std::string> longDocument(120, "nothing here");
    longDocument[5] = "the only abc";
    struct Case {
        const char* what;
        // Lines with NUL bytes need the s suffix in the table, since a plain literal would end at
        // the first NUL.
        std::vector<std::string> lines;
        // The view before the first command. F searches from the byte after columnOffset: offset 0
        // passes over a hit at byte 0, and offset 2 in "abc abc" starts at byte 3 and finds the
        // second hit at byte 4.
        int16_t topLine, columnOffset;
        std::vector<std::string> commands;
        // A hit sets the offset to 0 and a miss leaves it alone. Starting at offset 5 or 20
        // therefore tells a hit in the same top line from no hit at all.
        int16_t newTop, newOffset;
    };
    const Case cases[] = {
        {"F skips a hit at line 0's first byte", {"abc", "x", "abc"}, 0, 0, {"F:abc"}, 2, 0},
        {"F finds line 0's later hit", {"abc x abc", "abc"}, 0, 0, {"F:abc"}, 0, 0},
        {"F finds a later hit in the top line", {"a", "abc abc", "abc"}, 1, 2, {"F:abc"}, 1, 0},
        {"F wraps around", longDocument, 100, 0, {"F:abc"}, 5, 0},
        {"a hit in line 0 is not found after wrapping", {"abc", "x", "y", "z"}, 2, 20, {"F:abc"}, 2, 20},
        {"an offset past the top line's end starts with the next line", {"abc", "x abc", "y", "abc"}, 1, 20,
         {"F:abc"}, 3, 0},
        {"the top line is searched again at the end of the wrap", {"x", "abc", "y"}, 1, 20, {"F:abc"}, 1, 0},
        {"C begins with the line after the top line", {"x", "abc", "abc", "abc"}, 1, 0, {"C"}, 1, 0},
        {"C reaches the top line only by wrapping", {"abc", "x", "abc", "y"}, 2, 20, {"F:abc", "C"}, 2, 0},
        {"C from the top never searches line 0", {"abc", "x"}, 0, 20, {"F:zz", "C"}, 0, 20},
        {"F again stays on the same line", {"x", "y abc", "z", "abc"}, 1, 0, {"F:abc", "F:abc"}, 1, 0},
        {"C goes on to the next line", {"x", "y abc", "z", "abc"}, 1, 0, {"F:abc", "C"}, 3, 0},
        {"C wraps to line 1", {"x", "y abc", "z", "abc"}, 1, 0, {"F:abc", "C", "C"}, 1, 0},
        {"abc finds ABC", {"x", "ABC"}, 0, 5, {"F:abc"}, 1, 0},
        {"abc finds Abc", {"x", "Abc"}, 0, 5, {"F:abc"}, 1, 0},
        {"abc finds aBc", {"x", "aBc"}, 0, 5, {"F:abc"}, 1, 0},
        {"ABC finds abc", {"x", "abc"}, 0, 5, {"F:ABC"}, 1, 0},
        {"the ends of the folded range: z finds Z", {"x", "Z"}, 0, 5, {"F:z"}, 1, 0},
        {"Z finds z", {"x", "z"}, 0, 5, {"F:Z"}, 1, 0},
        {"a finds A", {"x", "A"}, 0, 5, {"F:a"}, 1, 0},
        {"A finds a", {"x", "a"}, 0, 5, {"F:A"}, 1, 0},
        {"{ is not [", {"x", "["}, 0, 5, {"F:{"}, 0, 5},
        {"` is not @", {"x", "@"}, 0, 5, {"F:`"}, 0, 5},
        {"an accented letter is no letter", {"x", "\x81" "ber"}, 0, 5, {"F:uber"}, 0, 5},
        {"its line is found through the others", {"x", "\x81" "ber"}, 0, 5, {"F:ber"}, 1, 0},
        {"a failed candidate resumes one byte on", {"x", "aabab"}, 0, 5, {"F:abab"}, 1, 0},
        {"a line ending inside the text", {"x", "ab", "abc"}, 0, 5, {"F:abc"}, 2, 0},
        {"a 63-character text", {"x", std::string(62, 'q'), "z" + std::string(63, 'q')}, 0, 5,
         {"F:" + std::string(64, 'q')}, 2, 0},
        {"markup is text: an escaped tilde", {"x", "a~~b"}, 0, 5, {"F:~~"}, 1, 0},
        {"markup is text: a colour code", {"x", "~1Fabc"}, 0, 5, {"F:~1fa"}, 1, 0},
        {"markup is text: a marker", {"x", "a~#1"}, 0, 5, {"F:#1"}, 1, 0},
        {"a hit beyond column 80 shows the line from its start", {"x", std::string(100, 'y') + "abc"}, 0, 5,
         {"F:abc"}, 1, 0},
        {"a hit beyond byte 32767", {std::string(40000, 'y') + "abc", "abc"}, 0, 32767, {"F:abc"}, 0, 0},
        {"F from the end-of-text entry", {"x", "abc", "y"}, 3, 5, {"F:abc"}, 1, 0},
        {"C from the end-of-text entry", {"x", "abc", "y"}, 3, 5, {"F:abc", "C"}, 1, 0},
        {"no hit changes nothing", {"x", "y"}, 1, 5, {"F:abc"}, 1, 5},
        {"Enter on an empty field is cancel", {"x", "abc"}, 0, 5, {"F:"}, 0, 5},
        {"Esc is cancel", {"x", "abc"}, 0, 5, {"Esc"}, 0, 5},
        {"C before any F finds nothing without NUL bytes", {"x", "y"}, 0, 5, {"C"}, 0, 5},
        {"C before any F finds a NUL byte", {"x", "y", "a\0b"s}, 0, 5, {"C"}, 2, 0},
        {"Esc then C keeps the last length over an empty field", {"x", "y abc", "\0\0"s, "\0\0\0"s}, 0, 5,
         {"F:abc", "Esc", "C"}, 3, 0},
        {"Esc then C finds nothing without NUL bytes", {"x", "y abc", "z", "abc"}, 0, 5, {"F:abc", "Esc", "C"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRig rig(documentOf(c.lines));
        rig.viewer.state.topLine = c.topLine;
        rig.viewer.state.columnOffset = c.columnOffset;
        // The commands of a case share one rig, so the text and length left by one F are what a
        // later C or Esc works with.
        for (const std::string& command : c.commands) runCommand(rig, command);
        EXPECT_EQ(rig.viewer.state.topLine, c.newTop);
        EXPECT_EQ(rig.viewer.state.columnOffset, c.newOffset);
    }
}

TEST(TextSearch, SearchLengthIsSetByAnEnteredFindOnly) {
    TestRig rig(documentOf({"x"}));
    runCommand(rig, "F:abcd");
    // The document holds none of the texts entered here, so the length follows from the entry and
    // not from a hit.
    EXPECT_EQ(rig.viewer.searchLength, 4);
    runCommand(rig, "Esc");
    runCommand(rig, "F:");
    // Neither Esc nor Enter on an empty field may touch the length; the 4 from the first entry has
    // to survive both.
    EXPECT_EQ(rig.viewer.searchLength, 4);
    runCommand(rig, "F:" + std::string(63, 'q'));
    EXPECT_EQ(rig.viewer.searchLength, 63);
}

TEST(TextSearch, EveryHandlerGoesBackToRedraw) {
    TestRig rig(documentOf({"x"}));
    rig.keys.add({keys::esc});
    EXPECT_EQ(find(rig.viewer), ReEntry::redraw);
    // This entry finds nothing and must still redraw, just as the cancelled one did.
    rig.keys.add(keys::typing("zz") + std::vector<Key>{keys::enter});
    EXPECT_EQ(find(rig.viewer), ReEntry::redraw);
    EXPECT_EQ(findAgain(rig.viewer), ReEntry::redraw);
}

TEST(TextSearch, PromptFieldAndHitOnTheScreen) {
    std::vector<std::string> lines(40, "text");
    lines[30] = "here is Abc";
    TestRig rig(documentOf(lines));
    rig.run(std::vector<Key>{keys::typed('f')} + keys::typing("aBc") + std::vector<Key>{keys::enter, keys::typed('F')});
    // Waits: F, a, B, c, Enter, F, then the first wait of the second entry.
    const ScriptedKeys::Wait& asking = rig.keys.waits().at(1);
    EXPECT_EQ(rowText(asking.screen, 24), "Enter string:" + std::string(67, ' '));
    std::string attributes;
    // Two hex digits stand for each column. The field covers columns 15 to 77, which is 63 cells,
    // one for each character it can take.
    for (int column = 0; column < 80; ++column) attributes += column >= 15 && column < 78 ? "70" : "0F";
    EXPECT_EQ(rowAttributes(asking.screen, 24), attributes);
    EXPECT_EQ(asking.cursor.row, 24);
    EXPECT_EQ(asking.cursor.column, 15);

    const ScriptedKeys::Wait& afterHit = rig.keys.waits().at(5);
    EXPECT_EQ(rowText(afterHit.screen, 1).substr(0, 12), "here is Abc ");
    EXPECT_EQ(rowText(afterHit.screen, 24).substr(63, 14), "Row=0031,Col=0");

    const ScriptedKeys::Wait& again = rig.keys.waits().at(6);
    // The text typed as aBc comes back as ABC: the field keeps the folded text and offers it
    // again, with the cursor on its first character.
    EXPECT_EQ(rowText(again.screen, 24), "Enter string:  ABC" + std::string(62, ' '));
    EXPECT_EQ(again.cursor.column, 15);
}

}  // namespace
}  // namespace selfdoc
