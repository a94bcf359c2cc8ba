// Where terminfo's compiled format keeps the standard capabilities the viewer reads.
#include "platform/unix/terminfo/capability_names.h"


namespace selfdoc {

namespace {

// Turns a capability's name into its place in the flag, number or string section of a compiled
// entry. Flags and numbers are found by walking a short table; a string's name is first tried as a
// function key, whose place is computed, and then looked up in its table. A result of -1 is what
// makes TerminfoEntry search the extended names instead.
constexpr StandardCapability flags[] = {{"am", 1}, {"xenl", 4}, {"xon", 20}, {"bce", 28}};
constexpr StandardCapability numbers[] = {{"cols", 0}, {"lines", 2}, {"colors", 13}};
// The indexes are positions laid down by the compiled format: a wrong one would silently give
// another capability's string. A name has at most six letters, as its zero must fit in the seven
// bytes too.
constexpr StandardCapability strings[] = {
    {"cr", 2},       {"csr", 3},      {"clear", 5},    {"el", 6},       {"hpa", 8},      {"cup", 10},
    {"cud1", 11},    {"cub1", 14},    {"cnorm", 16},   {"cuf1", 17},    {"bold", 27},    {"smcup", 28},   {"rev", 34},
    {"ech", 37},     {"sgr0", 39},    {"rmcup", 40},   {"kbs", 55},     {"kdch1", 59},   {"kcud1", 61},   {"khome", 76},
    {"kich1", 77},   {"kcub1", 79},   {"knp", 81},     {"kpp", 82},     {"kcuf1", 83},   {"kind", 84},
    {"kri", 85},     {"kcuu1", 87},   {"rmkx", 88},    {"smkx", 89},    {"dch", 105},    {"ich", 108},
    {"cub", 111},    {"cuf", 112},    {"vpa", 127},    {"ind", 129},    {"ri", 130},     {"ka1", 139},
    {"ka3", 140},    {"kb2", 141},    {"kc1", 142},    {"kc3", 143},    {"kcbt", 148},   {"kbeg", 158},
    {"kend", 164},   {"kent", 165},   {"kfnd", 167},   {"kDC", 191},    {"kslt", 193},   {"kEND", 194},
    {"kHOM", 199},   {"kIC", 200},    {"kLFT", 201},   {"kNXT", 204},   {"kPRV", 206},   {"kRIT", 210},
    {"op", 297},     {"kmous", 355},  {"setaf", 359},  {"setab", 360},
};

template <size_t count>
int find(const StandardCapability (&table)[count], std::string_view name) {
    for (const StandardCapability& placed : table)
        if (sameName(name, placed.name)) return placed.index;
    return -1;
}

// kf0 and kf1 come first, kf10 before kf2, and kf11 onwards in a block of their own.
int functionKeyIndex(std::string_view name) {
    // Three or four bytes allow one or two digits, so n stays below 100.
    if (name.size() < 3 || name.size() > 4 || !name.starts_with("kf")) return -1;
    int n = 0;
    for (const char digit : std::string_view(name.data() + 2, name.size() - 2)) {
        if (digit < '0' || digit > '9') return -1;
        n = n * 10 + (digit - '0');
    }
    // A leading zero is refused, or "kf05" would pass for kf5.
    if (name.size() == 4 && name[2] == '0') return -1;
    if (n <= 1) return 65 + n;
    // Index 67 belongs to kf10, so kf2 is at 68 and kf9 at 75.
    if (n <= 9) return 66 + n;
    if (n == 10) return 67;
    // kf11 is at 216 and kf63 at 268; kf64 to kf99 get -1.
    return n <= 63 ? 205 + n : -1;
}

}  // namespace

bool sameName(std::string_view name, const char* other) {
    // A name shorter than two bytes skips the quick test, which would read past its end, and is
    // compared whole.
    return (name.size() < 2 || (other[0] == name[0] && other[1] == name[1])) && name == other;
}

std::span<const StandardCapability> standardFlags() { return flags; }
std::span<const StandardCapability> standardNumbers() { return numbers; }
std::span<const StandardCapability> standardStrings() { return strings; }

int standardFlagIndex(std::string_view name) { return find(flags, name); }
int standardNumberIndex(std::string_view name) { return find(numbers, name); }
int standardStringIndex(std::string_view name) {
    const int key = functionKeyIndex(name);
    // Names such as "kfnd" also begin with kf, but fail on the first non-digit and so still reach
    // the table.
    return key >= 0 ? key : find(strings, name);
}

}  // namespace selfdoc
