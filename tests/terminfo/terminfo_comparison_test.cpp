// Our terminfo reader beside the terminal library's, on every installed entry, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/unix/terminfo/builtin_description.h"
#include "platform/unix/terminfo/capability_names.h"
#include "platform/unix/terminfo/database.h"
#include "platform/unix/terminfo/entry.h"
#include "platform/unix/terminfo/parameters.h"
#include "tests/support/read_capabilities.h"
#include "tests/support/scratch_directory.h"
// The library's header last: its capability macros would rename our words.
#include <curses.h>
#include <term.h>

namespace selfdoc {
namespace {

namespace fs = std::filesystem;

// Installed entries by name, each with the first database (in search order) that holds it.
std::map<std::string, std::string> installedEntries() {
    std::map<std::string, std::string> found;
    for (const char* database : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code error;
        for (const auto& file : fs::recursive_directory_iterator(database, error))
            if (file.is_regular_file()) found.emplace(file.path().filename().string(), database);
    }
    return found;
}

std::string libraryString(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string("(none)") : std::string(value);
}
std::string ourString(const TerminfoEntry& entry, const char* name) {
    const char* value = entry.string(name);
    return value == nullptr ? std::string("(none)") : std::string(value);
}

// The parameters the painter gives: positions on and beyond the screen, and the 16 colours.
const std::vector<std::pair<int, int>>& parameterPairs() {
    static const std::vector<std::pair<int, int>> pairs = [] {
        std::vector<std::pair<int, int>> all{{0, 0}, {1, 1}, {9, 10}, {23, 79}, {24, 0}, {0, 79}, {99, 100}, {254, 255}, {1000, 3}};
        for (int colour = 0; colour < 16; ++colour) all.emplace_back(colour, 0);
        return all;
    }();
    return pairs;
}

std::string collected;
int collect(int byte) {
    collected += char(byte);
    return byte;
}

std::string ourExpansion(const char* value, int first, int second, bool padded) {
    const int parameters[terminfoParameterCount] = {first, second};
    char out[4096];
    size_t length = expandParameters(value, parameters, out, sizeof out);
    if (padded) length = removePadding(out, length);
    return std::string(out, length);
}

struct Comparison {
    size_t count = 0;
    void check(const std::string& term, const std::string& what, const std::string& ours, const std::string& theirs) {
        ++count;
        EXPECT_EQ(ours, theirs) << term << " " << what;
    }
};

void compareExpansions(Comparison& comparison, const std::string& term, const char* name, const char* value,
                       const std::vector<std::pair<int, int>>& pairs = parameterPairs()) {
    // Parameters that are strings do not come from the painter.
    if (value == nullptr || std::strstr(value, "%s") != nullptr || std::strstr(value, "%l") != nullptr) return;
    for (const auto& [first, second] : pairs) {
        const std::string theirs = tiparm(value, first, second);
        const std::string what = std::string(name) + "(" + std::to_string(first) + "," + std::to_string(second) + ")";
        comparison.check(term, what, ourExpansion(value, first, second, false), theirs);
        collected.clear();
        tputs(theirs.c_str(), 1, collect);
        comparison.check(term, what + " padded", ourExpansion(value, first, second, true), collected);
    }
}

// The library's entry for term is the current one; ours is compared with it on every value the viewer reads.
void compareWithCurrent(Comparison& comparison, const std::string& term, const TerminfoEntry& ours) {
    static const std::vector<std::string> strings = test::stringCapabilitiesRead();
    const char* parameterised[] = {"cup", "csr", "ech", "cuf", "cub", "hpa", "vpa", "dch", "ich", "setaf", "setab"};
    // Worked out once, without parameters, when the painter starts.
    const char* fixedNames[] = {"el", "ind", "ri", "sgr0", "op", "bold", "rev", "clear", "cr", "cuf1", "cub1", "cud1"};
    for (const StandardCapability& flag : standardFlags())
        comparison.check(term, flag.name, std::to_string(ours.flag(flag.name)), std::to_string(tigetflag(flag.name) > 0));
    for (const StandardCapability& number : standardNumbers())
        comparison.check(term, number.name, std::to_string(ours.number(number.name)),
                         std::to_string(std::max(tigetnum(number.name), -1)));
    for (const std::string& name : strings)
        comparison.check(term, name, ourString(ours, name.c_str()), libraryString(name.c_str()));
    for (const char* name : parameterised) compareExpansions(comparison, term, name, ours.string(name));
    for (const char* name : fixedNames) compareExpansions(comparison, term, name, ours.string(name), {{0, 0}});
    // Sent as they are, without the parameter language.
    for (const char* name : {"smkx", "rmkx", "cnorm"}) {
        const char* value = ours.string(name);
        if (value == nullptr) continue;
        collected.clear();
        tputs(value, 1, collect);
        std::string padded = value;
        padded.resize(removePadding(padded.data(), padded.size()));
        comparison.check(term, std::string(name) + " padded", padded, collected);
    }
}

// The library reads from `database` alone, with the entry's own lines and cols.
bool libraryLoads(const std::string& term, const std::string& database) {
    unsetenv("TERMINFO_DIRS");
    setenv("HOME", "/nonexistent", 1);
    setenv("TERMINFO", database.c_str(), 1);
    use_env(FALSE);
    int status = 0;
    set_curterm(nullptr);
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) == OK) return true;
    // A type turned away can still leave its entry behind as the current one.
    if (cur_term != nullptr) del_curterm(cur_term);
    return false;
}

TEST(TerminfoComparison, EveryInstalledEntryReadsAsTheLibraryReadsIt) {
    const std::map<std::string, std::string> entries = installedEntries();
    ASSERT_GT(entries.size(), 100u) << "ncurses-base and ncurses-term are not installed";
    Comparison comparison;
    size_t compared = 0;
    static unsigned char buffer[65536];
    for (const auto& [term, database] : entries) {
        TerminfoEntry ours;
        const size_t size = readTerminfoFile(term, {database.c_str(), nullptr, nullptr}, buffer, sizeof buffer);
        // The library turns away generic and hardcopy types, which have no screen to show.
        if (!libraryLoads(term, database)) continue;
        ASSERT_TRUE(size > 0 && ours.read(buffer, size)) << term;
        ++compared;
        compareWithCurrent(comparison, term, ours);
        del_curterm(cur_term);
        if (::testing::Test::HasFailure()) break;
    }
    unsetenv("TERMINFO");
    std::cout << "compared " << comparison.count << " values of " << compared << " entries\n";
}

// What our writer makes, the built-in description, reads in the library as in our reader.
TEST(TerminfoComparison, TheBuiltInDescriptionReadsAsTheLibraryReadsIt) {
    static unsigned char bytes[32768];
    const size_t size = writeBuiltInDescription(bytes, sizeof bytes);
    ASSERT_GT(size, 0u);
    test::ScratchDirectory scratch;
    fs::create_directories(scratch / "x");
    std::ofstream(scratch / "x" / builtInDescriptionName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    TerminfoEntry ours;
    ASSERT_TRUE(ours.read(bytes, size));
    ASSERT_TRUE(libraryLoads(builtInDescriptionName, scratch.path().string()));
    Comparison comparison;
    compareWithCurrent(comparison, builtInDescriptionName, ours);
    EXPECT_TRUE(ours.flag("am") && ours.flag("xenl") && !ours.flag("bce"));
    EXPECT_EQ(ours.number("colors"), 16);
    for (const char* name : {"cup", "kcuu1", "kfnd", "kslt", "kLFT5", "kDC3"}) EXPECT_NE(ours.string(name), nullptr) << name;
    for (const char* name : {"ech", "ich", "smkx"}) EXPECT_EQ(ours.string(name), nullptr) << name;
    del_curterm(cur_term);
    unsetenv("TERMINFO");
}

// Every operator of the parameter language, its formats and its corners, against the library.
TEST(TerminfoComparison, ParameterLanguageExpandsAsTheLibraryExpandsIt) {
    const char* cases[] = {
        "\033[%i%p1%d;%p2%dH",
        "%p1%c%p2%c",
        "%p1%{32}%+%c%p2%{32}%+%c",
        "%p1%02d|%p2%03d|%p1%x|%p2%X|%p1%o",
        "%p1%:-5d|%p2%:+d|%p1% d|%p1%#x|%p2%#o|%p1%5.3d|%p1%#+x|%p2%:-x|%p1%zq",
        "%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
        "%?%p1%p2%=%tequal%e%?%p1%p2%>%tgreater%elesser%;%;",
        "%p1%p2%*%d %p1%p2%/%d %p1%p2%m%d %p1%p2%-%d",
        "%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%~%d %p1%!%d",
        "%p1%p2%A%d %p1%p2%O%d %p1%{0}%A%d",
        "%p1%Pa%p2%Pb%ga%gb%+%d %gz%d",
        "%'x'%c%'%'%c %{1234}%d %{0}%{0}%/%d %{7}%{0}%m%d",
        "%% literal %%%p1%d",
        "%d%d%d (an empty stack)",
        "%?%p1%t%p1%{1}%-%d%;",
        "%i%i%p1%d;%p2%d%i%p1%d",
        "\033[%p1%{256}%<%t%p1%d%;$<5*/>",
        "%p1%10d|%p2%-10d|",
        "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%e%p1%{3}%=%tthree%eother%;",
    };
    const std::pair<int, int> parameters[] = {{0, 0}, {1, 2}, {7, 7}, {15, 3}, {-4, 9}, {200, 255}, {-2147483647, -1}};
    for (const char* value : cases)
        for (const auto& [first, second] : parameters)
            EXPECT_EQ(ourExpansion(value, first, second, false), std::string(tiparm(value, first, second)))
                << value << " with " << first << ", " << second;
}

}  // namespace
}  // namespace selfdoc
