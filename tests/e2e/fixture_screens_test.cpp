// Texts nobody wrote for the viewer, packed by the pack tool as a user packs them, on a real
// terminal: each shows what its author wrote, and packing says what the author must know.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/test_documents.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

// Palette indices of the colours the texts use.
constexpr int black = 0, blue = 4, cyan = 6, lightGrey = 7, darkGrey = 8, lightGreen = 10, yellow = 11,
              lightBlue = 12, lightCyan = 14, white = 15;

// Packs fixture texts with the real pack tool, then runs the viewer it produced in a terminal and
// compares chosen cells, colours included. packFixture gathers the exit status, the messages and
// the viewer's path, and expectScreen opens that viewer, presses a key if one is given, and checks
// the cells. Tests look at the status before opening the viewer, because a refused text is also
// one of the cases.
struct Packed {
    std::optional<int> status;
    std::string said;  // standard error
    std::string viewer;
};

// The output name is fixed, so a second call with the same folder writes to the same path. Check
// the first viewer's screen before packing again, and keep the folder alive for as long as the
// viewer is run.
Packed packFixture(const TemporaryFolder& folder, const std::string& input, std::vector<std::string> options) {
    const std::string viewer = folder.file("viewer");
    std::vector<std::string> command{packTool, "--viewer", stubViewer, "-o", viewer};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(input);
    const RunResult run = runWithoutTerminal(command);
    return {run.status, run.standardError, viewer};
}

struct Cells {
    int row, column;
    std::string text;
    int foreground, background;
};

// The viewer's first screen, or the one after `key`, shows the cells.
void expectScreen(const std::string& viewer, const std::vector<Cells>& expected, std::optional<Key> key = {}) {
    Terminal t(viewerTerminal(viewer));
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(t.started()) << t.startError();
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    if (key) t.press(*key);
    // These are EXPECTs, so one run reports every cell group that differs, each with the whole
    // screen.
    for (const Cells& c : expected)
        EXPECT_TRUE(cellsShow(t, c.row, c.column, c.text, c.foreground, c.background)) << t.screenText();
}

TEST(FixtureScreens, EachTextShowsAsWritten) {
    struct Case {
        const char* fixture;
        std::vector<std::string> options;
        std::string said;  // the start of what packing says after the file's name; empty: nothing
        std::vector<Cells> screen;
    };
    // The expected text shows what the options did. The stray byte becomes the question mark in
    // "na?ve", and plain reading leaves "~0F" visible instead of taking it as a colour. Tabs stop
    // at every 8 columns: "return 0;" starts at 16 and ends at 25, so 7 blanks bring the comment
    // to column 32.
    const Case cases[] = {
        {"stray_latin1_byte.txt", {"--replace", "?"}, "", {
             {1, 0, "┌─ Menu ─┐", lightGrey, black},
             {2, 0, "│ café crème │", lightGrey, black},
             {3, 0, "│ na?ve │", lightGrey, black}}},
        {"latin1.txt", {"--encoding", "latin1"}, ":1:25: note: 1 character without a glyph", {
             {1, 0, "Café crème brûlée, 5°C, (c) 2026", lightGrey, black}}},
        {"cp1252.txt", {"--encoding", "cp1252"}, ":1:1: note: 6 characters without a glyph", {
             {1, 0, "\"Quoted\" - it's EUR 5...", lightGrey, black}}},
        {"typographic.txt", {}, ":1:3: note: 9 characters without a glyph", {
             {1, 0, "It's \"done\" - costs EUR5... -- (c) Gizmo(TM)", lightGrey, black}}},
        {"tabbed.c", {}, "", {
             {3, 0, "        if (ready)", lightGrey, black},
             {4, 0, "                return 0;       /* done */", lightGrey, black},
             {5, 0, "        return 1;", lightGrey, black}}},
        {"readme_like.txt", {"--from", "plain"}, "", {
             {1, 0, "~0FGizmo~07 indexes your photos.", lightGrey, black},
             {3, 0, "The first scan of a large library (~13GB of pictures)", lightGrey, black},
             {4, 0, "takes ~10 minutes on a laptop.", lightGrey, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TemporaryFolder folder;
        const std::string input = sourceFile(std::string("tests/fixtures/") + c.fixture);
        const Packed packed = packFixture(folder, input, c.options);
        ASSERT_EQ(packed.status, 0) << packed.said;
        // The 14 is the length of "selfdoc-pack: ". Cutting the message after the expected start
        // lets the wording that follows change without failing the case.
        EXPECT_EQ(packed.said.substr(0, c.said.empty() ? 0 : 14 + input.size() + c.said.size()),
                  c.said.empty() ? "" : "selfdoc-pack: " + input + c.said);
        expectScreen(packed.viewer, c.screen);
    }
}

TEST(FixtureScreens, UtfEightWithOneStrayByteIsAnErrorThatNamesIt) {
    TemporaryFolder folder;
    const std::string input = sourceFile("tests/fixtures/stray_latin1_byte.txt");
    const Packed packed = packFixture(folder, input, {});
    EXPECT_EQ(packed.status, 1);
    EXPECT_EQ(packed.said, "selfdoc-pack: " + input +
                               ":3:5: not UTF-8 (byte EF); read the file with --encoding latin1, cp1252 or cp437 if "
                               "it is written in one of those\n");
}

// The README's accidents are told when packing; written as the message says, the deliberate
// colours stay and the tildes show.
TEST(FixtureScreens, ReadmeAccidentsAreToldAndTheirFixShowsTheText) {
    TemporaryFolder folder;
    const std::string input = sourceFile("tests/fixtures/readme_like.txt");
    const Packed packed = packFixture(folder, input, {"--from", "markup"});
    ASSERT_EQ(packed.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this tests how
    // the message starts.
    EXPECT_EQ(packed.said.rfind("selfdoc-pack: " + input + ":3:36: warning: ~13 reads as a tilde before a number", 0),
              0u)
        << packed.said;
    EXPECT_NE(packed.said.find("write ~~13 to show it"), std::string::npos);
    EXPECT_NE(packed.said.find("(2 such places; --check lists each)"), std::string::npos);
    // The message's column 36 counts from 1, which is column 35 here. There "~13" is taken as a
    // colour code and fills no cell, so "GB" moves into its place, in cyan (3) on blue (1).
    expectScreen(packed.viewer, {{3, 35, "GB of pictures)", cyan, blue}});

    std::string text = readFile(input);
    // Doubling the tilde turns "~13" into "~~13", which shows as "~13". Only the first occurrence
    // of each code is changed; if the fixture lost one, replace would throw because find returned
    // npos.
    for (const std::string code : {"~13", "~10"}) text.replace(text.find(code), 3, "~" + code);
    ASSERT_TRUE(writeFile(folder.file("fixed.txt"), text));
    const Packed fixed = packFixture(folder, folder.file("fixed.txt"), {"--from", "markup"});
    ASSERT_EQ(fixed.status, 0);
    EXPECT_EQ(fixed.said, "");
    expectScreen(fixed.viewer, {{1, 0, "Gizmo", white, black},
                                {1, 5, " indexes your photos.", lightGrey, black},
                                {3, 0, "The first scan of a large library (~13GB of pictures)", lightGrey, black},
                                {4, 0, "takes ~10 minutes on a laptop.", lightGrey, black},
                                {6, 0, "Install:", yellow, black},
                                {8, 5, " press ", lightGrey, black},
                                {8, 12, "Esc", black, lightGrey},
                                {8, 44, "~/bin stay.", lightGrey, black}});
}

// No --from is given, so the tool has to settle on the Markdown reading by itself, and it must do
// so without any message.
TEST(FixtureScreens, MarkdownShowsItsStructure) {
    TemporaryFolder folder;
    const std::string input = sourceFile("tests/fixtures/every_construct.md");
    const Packed packed = packFixture(folder, input, {});
    ASSERT_EQ(packed.status, 0) << packed.said;
    EXPECT_EQ(packed.said, "");
    // The contents list fills rows 2 to 11, one row for each key from F1 to F10, which puts the
    // first heading on row 13. On row 16 the plain text is 31 cells long, tildes included, so the
    // code span starts at column 31.
    expectScreen(packed.viewer,
                 {{1, 0, "Contents (the keys jump to the headings)", lightGrey, black},
                  {2, 0, "  F1  ", lightCyan, black},
                  {2, 6, "Gizmo", lightGrey, black},
                  {11, 0, "  F10 ", lightCyan, black},
                  {11, 6, "Backups", lightGrey, black},
                  {13, 0, "Gizmo", yellow, black},
                  {15, 19, "photos", cyan, black},
                  {15, 30, "videos", white, black},
                  {16, 0, "(~13GB) takes ~10 minutes. Run ", lightGrey, black},
                  {16, 31, "gizmo scan", lightGreen, black},
                  {17, 0, "<https://example.org/guide>", lightBlue, black},
                  {20, 0, "Install", lightCyan, black},
                  {22, 0, "  1. Get the source.", lightGrey, black}});
}

TEST(FixtureScreens, MarkdownTableQuoteAndRuleFurtherDown) {
    TemporaryFolder folder;
    const Packed packed = packFixture(folder, sourceFile("tests/fixtures/every_construct.md"), {});
    ASSERT_EQ(packed.status, 0) << packed.said;
    // F3 brings the "Usage" heading to row 1, and the other rows are counted from there. Adding or
    // removing lines below that heading in the fixture shifts them.
    expectScreen(packed.viewer,
                 {{1, 0, "Usage", lightCyan, black},
                  {3, 0, "│ ", darkGrey, black},
                  {3, 2, "Gizmo never changes a photo: it only reads them.", lightGrey, black},
                  {5, 0, "┌──────────┬──────────────────┬─────────┐", lightGrey, black},
                  {6, 0, "│ Option   │     Meaning      │ Default │", lightGrey, black},
                  {8, 0, "│ -v       │     say more     │     off │", lightGrey, black},
                  {12, 0, "──────────", darkGrey, black},
                  {14, 0, "  gizmo scan ~/Pictures", lightGreen, black}},
                 Key::f3);
}

}  // namespace
}  // namespace selfdoc::e2e
