// T, write or print: the message and field, and what reaches the file, through the whole loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/unix/posix_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/shipped_manual.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Drives the T command through the viewer's whole loop with scripted keys, then compares both the
// screen and the real files it leaves. writeTo supplies the keys, WritingRig joins a viewer to
// PosixFiles in a scratch directory, and listing reads that directory back. The screen recorded at
// the first wait, before T is pressed, is the reference for what must be restored afterwards. File
// names are relative, so a WritingRig has to exist before a test creates or reads any file.
const std::string plainDocument = "First line of the document\r\nSecond line\r\n\r\nLast line\r\n";

// T, the name typed into the empty field, Enter.
std::vector<Key> writeTo(const std::string& name) {
    return std::vector<Key>{keys::typed('t')} + keys::typing(name) + std::vector<Key>{keys::enter};
}

// Every entry below the directory: a file's content, or "<dir>".
std::map<std::string, std::string> listing(const fs::path& directory) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        const std::string name = fs::relative(entry.path(), directory).string();
        // A file that cannot be read still gets an entry, so it makes the comparison fail instead
        // of going unnoticed.
        out[name] = entry.is_directory() ? "<dir>" : fileContent(entry.path()).value_or("<unreadable>");
    }
    return out;
}

// A viewer over real files, in a fresh working directory.
struct WritingRig {
    // Members are built in the order they are declared, not in the order written here: the
    // directory first, then files, then the rig that keeps working through the pointer to files.
    // Destruction runs the other way, so the rig goes before what it uses.
    explicit WritingRig(const std::string& document) : rig(document, "Title", &files) {}
    ScratchDirectory scratch{true};
    PosixFiles files;
    TestRig rig;

    // The length is passed explicitly, because a text may hold NUL bytes that would end a plain C
    // string.
    std::string text() const { return std::string(reinterpret_cast<const char*>(rig.image.text()), rig.image.textLength()); }
};

TEST(WriteDocument, MessageShowsInTheTextColourWithTheFieldBehindIt) {
    // The document sets colour 1F at its very start, and the message and the rows around the field
    // must take it over.
    WritingRig writing("~1Fcoloured from the start\r\nsecond line\r\n");
    // The script ends after T, so the last screen is the prompt waiting for its first character.
    writing.rig.run({keys::typed('t')});
    const VideoBuffer& before = writing.rig.keys.waits()[0].screen;
    const VideoBuffer& screen = writing.rig.lastScreen();

    EXPECT_EQ(rowText(screen, 0), rowText(before, 0));
    EXPECT_EQ(rowText(screen, 1), paddedRow(""));
    EXPECT_EQ(rowText(screen, 2), paddedRow("  If you want to write to a file enter the file name."));
    EXPECT_EQ(rowText(screen, 3), paddedRow("  If you want to print the file enter LPT1 or LPT2"));
    EXPECT_EQ(rowText(screen, 4), paddedRow(""));
    EXPECT_EQ(rowText(screen, 5), paddedRow("  ENTER: "));
    for (int row = 6; row <= 23; ++row) EXPECT_EQ(rowText(screen, row), paddedRow("")) << "row " << row;
    EXPECT_EQ(rowText(screen, 24), rowText(before, 24));

    EXPECT_EQ(uniformAttribute(screen, 1, 4), 0x1F);
    // The label "  ENTER: " takes 9 columns, the field 64 and the rest 7, together the 80 of the
    // row. The cursor therefore waits at column 9.
    EXPECT_EQ(rowAttributes(screen, 5), attributeRun(9, 0x1F) + attributeRun(64, 0x70) + attributeRun(7, 0x1F));
    EXPECT_EQ(uniformAttribute(screen, 6, 23), 0x1F);
    EXPECT_EQ(rowAttributes(screen, 0), rowAttributes(before, 0));
    EXPECT_EQ(rowAttributes(screen, 24), rowAttributes(before, 24));
    EXPECT_EQ(writing.rig.lastCursor().row, 5);
    EXPECT_EQ(writing.rig.lastCursor().column, 9);
}

TEST(WriteDocument, EveryOutcomeReturnsToTheViewAndAFailureSaysWhy) {
    // Much longer than the document, so a write that failed to truncate the file would leave a
    // tail of x behind.
    const std::string longer(20000, 'x');
    const std::map<std::string, std::string> untouched{{"long.txt", longer}, {"sub", "<dir>"}};
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::map<std::string, std::string> changed;  // entries that differ from the untouched folder
        std::string notice;                           // row 24 after it, or empty: the status row as before
    };
    // The notices end in the system's own error texts. /dev/full can be opened but refuses the
    // data, which tests a failure after opening. No directory is named "~", so that name fails
    // like any other missing directory. An empty name and Esc both cancel without a notice.
    const Case cases[] = {
        {"a new file", writeTo("out.txt"), {{"out.txt", plainDocument}}, ""},
        {"a longer existing file", writeTo("long.txt"), {{"long.txt", plainDocument}}, ""},
        {"a new file in a subdirectory", writeTo("sub/out.txt"), {{"sub/out.txt", plainDocument}}, ""},
        {"a directory that does not exist", writeTo("missing/out.txt"), {},
         "Not written: missing/out.txt: No such file or directory"},
        {"a directory", writeTo("sub"), {}, "Not written: sub: Is a directory"},
        {"a full device", writeTo("/dev/full"), {}, "Not written: /dev/full: No space left on device"},
        {"a home directory is not the shell's", writeTo("~/notes.txt"), {},
         "Not written: ~/notes.txt: No such file or directory"},
        {"an empty name", writeTo(""), {}, ""},
        {"Esc", std::vector<Key>{keys::typed('t')} + keys::typing("esc.txt") + std::vector<Key>{keys::esc}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This comes before the two entries below are made, since their relative names must land
        // in the scratch directory.
        WritingRig writing(plainDocument);
        writeContent("long.txt", longer);
        fs::create_directory("sub");
        writing.rig.run(c.keys);

        std::map<std::string, std::string> expected = untouched;
        for (const auto& [name, content] : c.changed) expected[name] = content;
        // The whole directory is compared, so a failed or cancelled write may neither leave a new
        // file nor alter an old one.
        EXPECT_EQ(listing(writing.scratch.path()), expected);
        const VideoBuffer& before = writing.rig.keys.waits()[0].screen;
        const VideoBuffer& after = writing.rig.lastScreen();
        for (int row = 0; row < 24; ++row) EXPECT_EQ(rowText(after, row), rowText(before, row)) << "row " << row;
        EXPECT_EQ(rowAttributes(after, 1), rowAttributes(before, 1));
        // Without a notice the complete screen must be as it was, attributes included. With one,
        // only row 24 may differ in its text.
        if (c.notice.empty()) {
            EXPECT_TRUE(after == before);
        } else {
            EXPECT_EQ(rowText(after, 24), paddedRow(c.notice));
            EXPECT_EQ(uniformAttribute(after, 24, 24), noticeAttribute);
        }
        EXPECT_EQ(writing.rig.lastCursor().row, 24);
        EXPECT_EQ(writing.rig.lastCursor().column, 79);
    }
}

TEST(WriteDocument, TheNoticeStaysUntilACommandRedrawsTheStatusRow) {
    WritingRig writing(plainDocument);
    // A key that names no command leaves the notice; Down draws the status row again.
    writing.rig.run(writeTo("missing/out.txt") + std::vector<Key>{keys::typed('z'), keys::down});
    const auto& waits = writing.rig.keys.waits();
    // The indices below count back from the end, so a shorter list must stop the test here.
    ASSERT_GE(waits.size(), 4u);
    const std::string notice = paddedRow("Not written: missing/out.txt: No such file or directory");
    // The last three waits follow Enter, z and Down in that order, and each screen shows the
    // effect of the key before it.
    EXPECT_EQ(rowText(waits[waits.size() - 3].screen, 24), notice) << "after the write";
    EXPECT_EQ(rowText(waits[waits.size() - 2].screen, 24), notice) << "after a key of no command";
    EXPECT_EQ(rowText(writing.rig.lastScreen(), 24), rowText(waits[0].screen, 24)) << "after Down";
}

TEST(WriteDocument, FileHoldsTheTextByteForByte) {
    static const char markedUp[] = "~1EColour~07 and ~~ a tilde, ~@1 a marker\r\nhigh \x80\xB3\xDB\xFE\xFF\r\nnul \0 byte\r\n";
    const std::string manual = shippedManualText();
    struct Case {
        const char* what;
        std::string document;
    };
    // The literal is given with its size less one, which keeps the NUL inside it and drops only
    // the terminator.
    const Case cases[] = {
        {"markup, bytes above 7Fh and a NUL",
         std::string(markedUp, sizeof markedUp - 1)},
        {"the shipped manual", manual},
        {"an empty document", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritingRig writing(c.document);
        // Makes sure the image holds the document unchanged, so that a difference in the file can
        // only come from writing it.
        ASSERT_EQ(writing.text(), c.document);
        writing.rig.run(writeTo("DOC.TXT"));
        // A missing file does not equal an empty string here, so the empty document must still
        // create its file.
        EXPECT_EQ(fileContent("DOC.TXT"), c.document);
    }
}

TEST(WriteDocument, FieldKeepsTheLastNameForTheNextWrite) {
    WritingRig writing(plainDocument);
    // The second T stops at the prompt, which shows what the field kept from the first write.
    writing.rig.run(writeTo("first.txt") + std::vector<Key>{keys::typed('t')});
    const VideoBuffer& screen = writing.rig.lastScreen();
    EXPECT_EQ(rowText(screen, 5), paddedRow("  ENTER: first.txt"));
    // With two hex digits to a column, 18 skips the 9 label columns and 128 covers the 64 of the
    // field. The kept name does not change the field's colour.
    EXPECT_EQ(rowAttributes(screen, 5).substr(18, 128), attributeRun(64, 0x70));
    EXPECT_EQ(fileContent("first.txt"), plainDocument);
}

}  // namespace
}  // namespace selfdoc
