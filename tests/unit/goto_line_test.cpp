// Go to line: reading the number, where the view goes, and the prompt on the status row.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "viewer/commands/goto_line.h"
#include "tests/support/document_text.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using namespace test;

// Follows a line number from the entry field to the view. The first test hands fields straight to
// readLineNumber; the others play key scripts through TestRig, where 'n' opens the prompt, Enter
// accepts and Esc gives up, then look at the viewer's state and the recorded screens. Lines are
// numbered from 1 for the reader but topLine counts from 0, so entry 12 leaves topLine at 11.
TEST(GoToLine, NumberIsReadFromTheFirstFourCharacters) {
    struct Case {
        const char* text;
        std::optional<uint16_t> number;
    };
    // Leading spaces are skipped and a space after a digit ends the number, so "12 9" reads as 12.
    // Another non-digit refuses the whole entry, as in "1a". Zero is a number here, distinct from
    // no number.
    const Case cases[] = {
        {"12", 12},          {" 12", 12},         {"  12", 12},    {"   5", 5},       {"12 9", 12},
        {"1 a", 1},          {" 1 2", 1},         {"9999", 9999},  {"0", 0},         {"1", 1},
        {"0012", 12},        {"1a", std::nullopt}, {"a", std::nullopt}, {"-1", std::nullopt},
        {"+1", std::nullopt}, {" ", std::nullopt}, {"    ", std::nullopt}, {"", std::nullopt},
        {"1\x7F", std::nullopt},
    };
    for (const Case& c : cases) {
        InputField field(4);
        // The ending zero is not copied; the test relies on a new field's text being zero already.
        for (size_t k = 0; c.text[k] != 0; ++k) field.text[k] = uint8_t(c.text[k]);
        EXPECT_EQ(readLineNumber(field), c.number) << '"' << c.text << '"';
    }
}

TEST(GoToLine, EntryPutsThatLineOnTop) {
    // 30 text lines: lineCount 31.
    struct Case {
        const char* entry;
        int16_t topLine;
        const char* row;  // Row digits on the status row
    };
    const Case cases[] = {
        {"12", 11, "0012"},  {"  12", 11, "0012"}, {"0", 0, "0001"},  {"1", 0, "0001"},
        {"30", 29, "0030"},  {"31", 30, "0031"},   {"32", 5, "0006"},  {"9999", 5, "0006"},
        {"1a", 5, "0006"},   {"    ", 5, "0006"},  {"", 5, "0006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TestRig rig(numberedLines(1, 31));
        // From line 6 (an earlier jump), then a new entry over the emptied field (Home).
        rig.run(std::vector<Key>{keys::typed('n')} + keys::typing("6") +
                std::vector<Key>{keys::enter, keys::typed('n'), keys::home} + keys::typing(c.entry) +
                std::vector<Key>{keys::enter});
        EXPECT_EQ(rig.viewer.state.topLine, c.topLine);
        // The status row has "Row=" at column 63, so its four digits start at column 67.
        EXPECT_EQ(rowText(rig.lastScreen(), 24).substr(67, 4), c.row);
    }
}

TEST(GoToLine, LastTextLineAloneOrAnEmptyTextArea) {
    TestRig rig(numberedLines(1, 31));
    rig.run(std::vector<Key>{keys::typed('n')} + keys::typing("30") + std::vector<Key>{keys::enter});
    EXPECT_EQ(rowText(rig.lastScreen(), 1).substr(0, 8), "line 30 ");
    EXPECT_EQ(rowText(rig.lastScreen(), 2), std::string(80, ' '));

    TestRig beyond(numberedLines(1, 31));
    beyond.run(std::vector<Key>{keys::typed('n')} + keys::typing("31") + std::vector<Key>{keys::enter});
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(rowText(beyond.lastScreen(), row), std::string(80, ' '));
}

TEST(GoToLine, EscAndTheOffsetAreLeftAlone) {
    TestRig rig(numberedLines(1, 31));
    // Set by hand before the run to show that neither a jump nor an abandoned entry resets the
    // horizontal position.
    rig.viewer.state.columnOffset = 20;
    rig.run(std::vector<Key>{keys::typed('n')} + keys::typing("12") + std::vector<Key>{keys::enter, keys::typed('n')} +
            keys::typing("3") + std::vector<Key>{keys::esc});
    EXPECT_EQ(rig.viewer.state.topLine, 11);
    EXPECT_EQ(rig.viewer.state.columnOffset, 20);
    // Esc clears the field's whole text, including what was left of the earlier entry 12, while
    // topLine keeps the result of that entry.
    for (uint8_t b : rig.viewer.lineNumberField.text) EXPECT_EQ(b, 0);
}

TEST(GoToLine, PromptOnTheStatusRowWithTheOldEntryInTheField) {
    TestRig rig(numberedLines(1, 61));
    rig.run(std::vector<Key>{keys::typed('n')} + keys::typing("12") +
            std::vector<Key>{keys::enter, keys::typed('N'), keys::typed('5'), keys::enter});
    // Waits: N, 1, 2, Enter, N, then the first wait of the second entry.
    const ScriptedKeys::Wait& wait = rig.keys.waits().at(5);
    // The words and their space take 19 columns, so the four-cell field covers columns 19 to 22,
    // and 57 blanks complete the 80.
    EXPECT_EQ(rowText(wait.screen, 24), "Enter line number: 12  " + std::string(57, ' '));
    std::string attributes;
    // Two hex digits for each cell: 70 inside the field, 0F around it.
    for (int column = 0; column < 80; ++column) attributes += column >= 19 && column < 23 ? "70" : "0F";
    EXPECT_EQ(rowAttributes(wait.screen, 24), attributes);
    EXPECT_EQ(wait.cursor.row, 24);
    EXPECT_EQ(wait.cursor.column, 19);
    // 5 overwrites the old entry's first digit: line 52.
    EXPECT_EQ(rig.viewer.state.topLine, 51);
    EXPECT_EQ(rowText(rig.lastScreen(), 24).substr(63, 8), "Row=0052");
}

}  // namespace
}  // namespace selfdoc
