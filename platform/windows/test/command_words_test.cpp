// The Windows command line read into words as the C run-time reads it, on any system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/command_words.h"

namespace selfdoc::windows {
namespace {

// Takes line by value because the split changes it in place. The words point into that copy, so
// they are turned into strings before it goes.
std::vector<std::string> wordsOf(std::string line, size_t room = 16) {
    std::vector<char*> words(room);
    const size_t count = splitCommandLine(line.data(), words.data(), room);
    return std::vector<std::string>(words.begin(), words.begin() + long(count));
}

TEST(CommandWords, ReadsQuotesAndBackslashesAsTheRunTimeDoes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // An empty line still gives one word, the program's empty name. In a\\"b c" the two
    // backslashes become one and the quote opens a part, so the blank is kept; in a\"b the quote
    // itself is kept. A quote left open runs to the line's end, and an empty quoted part is still
    // a word.
    const Case cases[] = {
        {"", {""}},
        {"notes.exe", {"notes.exe"}},
        {R"("C:\Program Files\notes.exe" --raw)", {R"(C:\Program Files\notes.exe)", "--raw"}},
        // The program's name: a quote anywhere opens or closes, a backslash is only a backslash.
        {R"(C:\"Program Files"\n.exe x)", {R"(C:\Program Files\n.exe)", "x"}},
        {R"("C:\dir\"n.exe)", {R"(C:\dir\n.exe)"}},
        {"\"notes", {"notes"}},
        {"n \t a\tb  ", {"n", "a", "b"}},
        {R"(n "a b" c)", {"n", "a b", "c"}},
        {R"(n a"b c"d)", {"n", "ab cd"}},
        {R"(n a\\b c\)", {"n", R"(a\\b)", R"(c\)"}},
        {R"(n a\\"b c")", {"n", R"(a\b c)"}},
        {R"(n a\"b)", {"n", R"(a"b)"}},
        {R"(n a\\\"b)", {"n", R"(a\"b)"}},
        {R"(n "C:\dir\\" x)", {"n", R"(C:\dir\)", "x"}},
        {R"(n "a""b" c)", {"n", R"(a"b)", "c"}},
        {R"(n a""b)", {"n", "ab"}},
        {R"(n "" x)", {"n", "", "x"}},
        {R"(n ")", {"n", ""}},
        {"n caf\xC3\xA9", {"n", "caf\xC3\xA9"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wordsOf(c.line), c.words) << c.line;
}

// Words beyond the room are dropped, not joined to the last one; room for 1 leaves the program
// alone.
TEST(CommandWords, KeepsToTheRoomGiven) {
    EXPECT_EQ(wordsOf("n a b c", 2), (std::vector<std::string>{"n", "a"}));
    EXPECT_EQ(wordsOf("n a", 1), (std::vector<std::string>{"n"}));
}

TEST(CommandWords, NamesTheProgramWithoutItsFolder) {
    struct Case {
        const char* path;
        const char* name;
    };
    // A colon ends the folder too, as in C:notes.exe. A path that ends in a separator gives an
    // empty name, not a null pointer.
    const Case cases[] = {
        {"notes.exe", "notes.exe"},      {"NOTES", "NOTES"},           {R"(C:\docs\notes.exe)", "notes.exe"},
        {"C:notes.exe", "notes.exe"},    {"docs/notes.exe", "notes.exe"}, {R"(\\server\share\n.exe)", "n.exe"},
        {R"(C:\docs\)", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(programBaseName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace selfdoc::windows
