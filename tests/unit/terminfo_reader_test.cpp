// Reading compiled terminal descriptions: both number formats, extended names, where entries
// are looked for, and every kind of damaged file refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/unix/terminfo/database.h"
#include "platform/unix/terminfo/entry.h"
#include "platform/unix/terminfo/entry_writer.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The writer returns the size it used, and the second resize cuts the vector to it. Tests can then
// take the last byte of the vector as the last byte of the entry.
Bytes written(const TerminfoWriter& writer) {
    Bytes bytes(4096);
    bytes.resize(writer.write(bytes.data(), bytes.size()));
    return bytes;
}

// A small entry with something of every kind, standard and extended.
Bytes sampleEntry(bool wide, const char* names = "probe|a terminal for the tests") {
    TerminfoWriter writer(names, wide);
    writer.flag("am");
    writer.flag("bce");
    // 70000 doesn't fit in 16 bits, so reading it back proves that the wide format was used.
    writer.number("colors", wide ? 70000 : 256);
    writer.number("cols", 80);
    writer.string("cup", "\033[%i%p1%d;%p2%dH");
    writer.string("kf63", "\033[63~");
    writer.string("setab", "\033[4%p1%dm");
    // The names from here on are extended ones, kept after the standard part: one flag, one number
    // and two strings. RefusesDamagedFiles counts on exactly this set for its offsets, so adding
    // to it means adjusting those.
    writer.flag("AX");
    writer.number("U8", 1);
    writer.string("kUP5", "\033[1;5A");
    writer.string("kDN5", "\033[1;5B");
    return written(writer);
}

TEST(TerminfoReader, ReadsBothNumberFormatsAndExtendedNames) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "32-bit numbers" : "16-bit numbers");
        const Bytes bytes = sampleEntry(wide);
        TerminfoEntry entry;
        ASSERT_TRUE(entry.read(bytes.data(), bytes.size()));
        EXPECT_STREQ(entry.names(), "probe|a terminal for the tests");
        EXPECT_TRUE(entry.flag("am"));
        EXPECT_TRUE(entry.flag("bce"));
        // What an entry lacks is answered by kind: false for a flag, -1 for a number, nullptr for
        // a string.
        EXPECT_FALSE(entry.flag("xenl"));
        EXPECT_TRUE(entry.flag("AX"));
        EXPECT_EQ(entry.number("colors"), wide ? 70000 : 256);
        EXPECT_EQ(entry.number("cols"), 80);
        EXPECT_EQ(entry.number("lines"), -1);
        EXPECT_EQ(entry.number("U8"), 1);
        EXPECT_STREQ(entry.string("cup"), "\033[%i%p1%d;%p2%dH");
        EXPECT_STREQ(entry.string("kf63"), "\033[63~");
        EXPECT_STREQ(entry.string("kUP5"), "\033[1;5A");
        EXPECT_STREQ(entry.string("kDN5"), "\033[1;5B");
        EXPECT_EQ(entry.string("setaf"), nullptr);
        EXPECT_EQ(entry.string("kUP3"), nullptr);
        // A name is found only among its own kind.
        EXPECT_EQ(entry.string("AX"), nullptr);
        EXPECT_FALSE(entry.flag("kUP5"));
    }
}

// Writes the low byte first, as compiled entries store their numbers. The cast to unsigned makes
// negative values well defined: -3 becomes FD FF.
void putShort(Bytes& bytes, size_t at, int value) {
    bytes[at] = uint8_t(value & 0xFF);
    bytes[at + 1] = uint8_t(unsigned(value) >> 8 & 0xFF);
}

// Where the parts of sampleEntry(false) lie: its header fields, its first string offset.
constexpr size_t namesSizeField = 2, stringCountField = 8, tableSizeField = 10;

TEST(TerminfoReader, RefusesDamagedFiles) {
    const Bytes good = sampleEntry(false);
    // Reads a two-byte field of the undamaged entry, low byte first.
    const auto field = [&](size_t at) { return size_t(good[at] | good[at + 1] << 8); };
    const size_t namesSize = field(namesSizeField), flagCount = field(4), numberCount = field(6);
    const size_t stringCount = field(stringCountField);
    // Follows the layout: a 12-byte header, the names with their NUL, one byte a flag, then two
    // bytes a number. The numbers start at an even offset, so a flag section ending at 51 gets one
    // pad byte. Two bytes a number holds only for the narrow format, which is why `good` is not
    // wide.
    size_t offsets = 12 + namesSize + flagCount;
    offsets += offsets % 2 + numberCount * 2;
    const size_t table = offsets + stringCount * 2;
    const size_t tableSize = field(tableSizeField);
    // The extended header also starts at an even offset, one byte after the string table if that
    // ends at an odd one.
    const size_t extendedHeader = table + tableSize + (table + tableSize) % 2;

    struct Damage {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the offsets worked out
        // above are passed in.
        void (*apply)(Bytes&, size_t offsets, size_t extendedHeader);
    };
    // String 10 in terminfo's standard order is cup, which the sample sets. The extended header is
    // five two-byte fields, with the string count at 4 and the table size at 8. The first extended
    // name offset then lies at 10 + 2 + 2 + 4 = 18 from that header.
    const Damage damages[] = {
        {"a wrong magic number", [](Bytes& b, size_t, size_t) { putShort(b, 0, 0x1234); }},
        {"a negative count", [](Bytes& b, size_t, size_t) { putShort(b, stringCountField, -3); }},
        {"more strings than the file holds", [](Bytes& b, size_t, size_t) { putShort(b, stringCountField, 3000); }},
        {"a string table past the end", [](Bytes& b, size_t, size_t) { putShort(b, tableSizeField, 4000); }},
        {"names without their NUL", [](Bytes& b, size_t, size_t) { b[12 + b[namesSizeField] - 1] = 'x'; }},
        {"an empty names field", [](Bytes& b, size_t, size_t) { putShort(b, namesSizeField, 0); }},
        {"a string offset past the table", [](Bytes& b, size_t o, size_t) { putShort(b, o + 2 * 10, 30000); }},
        {"an extended count past the end", [](Bytes& b, size_t, size_t e) { putShort(b, e + 4, 500); }},
        {"an extended table past the end", [](Bytes& b, size_t, size_t e) { putShort(b, e + 8, 9000); }},
        // After the header: one flag and its pad, one number, two string offsets.
        {"a negative extended name offset", [](Bytes& b, size_t, size_t e) { putShort(b, e + 10 + 2 + 2 + 4, -5); }},
        {"an extended name offset past the table", [](Bytes& b, size_t, size_t e) { putShort(b, e + 10 + 2 + 2 + 4, 900); }},
        {"the last string without its NUL", [](Bytes& b, size_t, size_t) { b.back() = 'x'; }},
    };
    for (const Damage& damage : damages) {
        // Each damage gets a fresh copy, so a refusal is due to that one change.
        Bytes bytes = good;
        damage.apply(bytes, offsets, extendedHeader);
        TerminfoEntry entry;
        EXPECT_FALSE(entry.read(bytes.data(), bytes.size())) << damage.what;
        // A failed read must also leave the entry without any string to hand out, even where the
        // damage lies behind cup.
        EXPECT_EQ(entry.string("cup"), nullptr) << damage.what;
    }

    // Cut anywhere, it is refused, except where its standard part ends whole.
    for (size_t length = 0; length < good.size(); ++length) {
        TerminfoEntry entry;
        // The bytes past the cut are still in memory, so only the length passed tells the reader
        // where to stop.
        const bool read = entry.read(good.data(), length);
        // Two lengths are allowed because a pad byte may follow the string table. If the table
        // ends at an even offset, both are the same.
        EXPECT_EQ(read, length == table + tableSize || length == extendedHeader) << "cut at " << length;
    }

    Bytes huge = good;
    // The good entry still stands whole at the front, followed by zeros.
    huge.resize(40000, 0);
    TerminfoEntry entry;
    EXPECT_FALSE(entry.read(huge.data(), huge.size())) << "larger than any description";
}

class TerminfoSearch : public testing::Test {
protected:
    // The sample entry under the given names line, as <directory>/<first letter>/<term>.
    void install(const fs::path& directory, const std::string& term, const char* names, bool hexFolder = false) {
        char folder[8];
        // For probe-hex the folder is "70", the code of p, instead of "p". The cast keeps a letter
        // beyond ASCII from being printed as a negative number.
        std::snprintf(folder, sizeof folder, hexFolder ? "%02x" : "%c", (unsigned char)term[0]);
        fs::create_directories(directory / folder);
        const Bytes bytes = sampleEntry(false, names);
        // The stream is a temporary, so the file is written out and closed before the search
        // begins.
        std::ofstream(directory / folder / term, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string found(const std::string& term, const TerminfoPlaces& places) {
        // Static, so that 64 KB don't go on the stack. The names are copied into the returned
        // string before the next call overwrites the buffer.
        static unsigned char buffer[65536];
        const size_t size = readTerminfoFile(term, places, buffer, sizeof buffer);
        TerminfoEntry entry;
        return size > 0 && entry.read(buffer, size) ? entry.names() : "(none)";
    }
    test::ScratchDirectory scratch;
};

TEST_F(TerminfoSearch, LooksInTheEnvironmentsPlacesInTurn) {
    const fs::path own = scratch / "own", home = scratch / "home", first = scratch / "first", second = scratch / "second";
    install(own, "probe-term", "from TERMINFO");
    install(home / ".terminfo", "probe-term", "from home");
    install(home / ".terminfo", "probe-home", "from home");
    install(first, "probe-dirs", "from the first of TERMINFO_DIRS");
    install(second, "probe-dirs", "from the second of TERMINFO_DIRS");
    install(second, "probe-second", "from the second of TERMINFO_DIRS");
    install(second, "probe-hex", "from a hex folder", true);
    // The doubled colon leaves an empty item in the middle of the list, and the search has to go
    // on past it to reach `second`.
    const std::string dirs = first.string() + "::" + second.string();
    // The pointers belong to the named paths and to `dirs`, which must outlive every search that
    // uses them.
    const TerminfoPlaces places{own.c_str(), home.c_str(), dirs.c_str()};

    // The same terminal is installed in two places under different names lines, so the text found
    // tells which place won.
    EXPECT_EQ(found("probe-term", places), "from TERMINFO");
    EXPECT_EQ(found("probe-home", places), "from home");
    EXPECT_EQ(found("probe-dirs", places), "from the first of TERMINFO_DIRS");
    EXPECT_EQ(found("probe-second", places), "from the second of TERMINFO_DIRS");
    EXPECT_EQ(found("probe-hex", places), "from a hex folder");
    EXPECT_EQ(found("probe-term", {nullptr, home.c_str(), nullptr}), "from home");
    EXPECT_EQ(found("probe-missing", places), "(none)");
}

TEST_F(TerminfoSearch, PassesOverDamagedFilesAndRefusesNamesThatLeaveTheDatabase) {
    const fs::path damaged = scratch / "damaged", good = scratch / "good";
    fs::create_directories(damaged / "p");
    // `damaged` comes first in the list and found() searches only once, so readTerminfoFile itself
    // has to reject this file and go on to the next directory.
    std::ofstream(damaged / "p" / "probe-term") << "not a terminal description";
    install(good, "probe-term", "the good one");
    // The first letter is a dot, so this file lands in `good` itself. It can be reached, and only
    // a refusal of the name gives "(none)".
    install(good, ".hidden", "a hidden file");
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo((damaged / "p" / "probe-fifo").c_str(), 0600), 0);
    const std::string dirs = damaged.string() + ":" + good.string();
    const TerminfoPlaces places{nullptr, nullptr, dirs.c_str()};
    EXPECT_EQ(found("probe-term", places), "the good one");
    EXPECT_EQ(found("probe-fifo", places), "(none)") << "a FIFO is passed over, not waited on";
    // Put together like the others, "../good/p/probe-term" gives good/./../good/p/probe-term,
    // which exists. The name has to be refused before a path is made from it.
    for (const char* name : {"", ".hidden", "../good/p/probe-term", "p/probe-term"})
        EXPECT_EQ(found(name, places), "(none)") << '"' << name << '"';
}

}  // namespace
}  // namespace selfdoc
