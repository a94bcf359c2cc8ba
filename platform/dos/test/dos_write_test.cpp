// What T leaves on the disks in DOSBox: the whole text under the name, or, when it cannot be
// written, every file as it was, byte for byte, no file left beside it, and the reason said.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pack/targets/dos_target.h"
#include "platform/dos/test/floppy_image.h"
#include "platform/dos/test/two_targets.h"
#include "tests/support/keys.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_rig.h"
#include "viewer/viewer_state.h"

namespace selfdoc::test {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Lines of a document, `size` bytes in all.
std::string documentText(size_t size, char mark) {
    std::string text;
    for (int line = 1; text.size() + 60 < size; ++line)
        text += "line " + std::to_string(line) + " of the text T writes " + std::string(30, mark) + "\r\n";
    return text + std::string(size - text.size() - 2, mark) + "\r\n";
}

const std::string text = documentText(3000, 't');
// Longer than the text, so that any of it left behind the new text would show.
const std::string oldContent = documentText(5000, 'o');

std::vector<uint8_t> viewerOf(const std::string& document) {
    const Result<std::vector<uint8_t>> program = packDosViewer(dosStub(), packedSpace(document));
    if (!program) throw std::runtime_error(program.error().message);
    return *program;
}

// The files the key hook and DOSBox keep in the run folder, which are not the test's.
const std::set<std::string> harnessFiles{"KEYHOOK.COM", "KEYS.BIN", "SCREENS.BIN", "dosbox.conf", "dosbox.log"};

// Every file and directory under the folder, by its DOS name (SUB\\NEW.TXT).
Files folderFiles(const fs::path& folder, const fs::path& skip) {
    Files found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (harnessFiles.contains(name) || entry.path() == skip) continue;
        found[name] = entry.is_directory() ? "(directory)" : fileContent(entry.path()).value_or("(unreadable)");
    }
    return found;
}

// One T: the disks before, the name typed, and what the status row then says ("" when the
// text was written, then to `written` on drive `writtenOn`).
struct WriteCase {
    const char* what = "";
    std::string typed{};
    std::string notice{};
    Files onC{};                          // beside the viewer in C:\, a value "(directory)" makes one
    std::optional<Files> onA{};           // a floppy disk in A:, when there is one
    std::vector<std::string> readOnly{};  // on A:
    std::optional<size_t> leaveFree{};    // on A:, filled up to that many bytes
    char writtenOn = 0;                   // 'C' or 'A', when the text is written
    std::string written{};
    std::string programName = "VIEWER.COM";
    bool largeViewer = false;  // an MZ program
};

struct WriteOutcome {
    DosRunResult result;
    Files onC;
    Files onA;
    Files expectedOnC;
    Files expectedOnA;
};

const std::string& largeDocument() {
    static const std::string document = documentText(60000, 'm');
    return document;
}

// Runs the case in a run folder of its own, the disks as the case has them.
WriteOutcome runWriteCase(const WriteCase& c) {
    static const std::vector<uint8_t> viewer = viewerOf(text);
    static const std::vector<uint8_t> largeViewer = viewerOf(largeDocument());
    const std::vector<uint8_t>& program = c.largeViewer ? largeViewer : viewer;
    WriteOutcome outcome;
    DosBoxRun dos;
    for (const auto& [name, content] : c.onC) {
        if (content == "(directory)") fs::create_directory(dos.folder() / name);
        else writeContent(dos.folder() / name, content);
    }
    const fs::path image = dos.folder() / "floppy.img";
    std::optional<FloppyImage> floppy;
    if (c.onA) {
        floppy.emplace(image);
        for (const auto& [name, content] : *c.onA) floppy->add(name, content);
        for (const std::string& name : c.readOnly) floppy->makeReadOnly(name);
        if (c.leaveFree) floppy->fillLeaving(*c.leaveFree);
        outcome.expectedOnA = floppy->files();
        dos.mountFloppy(image);
    }
    outcome.expectedOnC = c.onC;
    outcome.expectedOnC[c.programName] = std::string(program.begin(), program.end());
    const std::string& written = c.largeViewer ? largeDocument() : text;
    if (c.writtenOn == 'C') outcome.expectedOnC[c.written] = written;
    if (c.writtenOn == 'A') outcome.expectedOnA[c.written] = written;

    std::vector<Key> script{keys::typed('t')};
    for (const Key key : keys::typing(c.typed)) script.push_back(key);
    script.push_back(keys::enter);
    outcome.result = dos.run(program, script, c.programName);
    outcome.onC = folderFiles(dos.folder(), image);
    if (floppy) outcome.onA = floppy->files();
    return outcome;
}

// Compared file by file, so that a failure names the file.
void expectFiles(const std::string& drive, const Files& found, const Files& expected) {
    for (const auto& [name, content] : expected) {
        const auto file = found.find(name);
        EXPECT_TRUE(file != found.end() && file->second == content) << "not as expected: " << drive << name;
    }
    for (const auto& [name, content] : found)
        EXPECT_TRUE(expected.contains(name)) << "a file that was not there: " << drive << name;
}

// Runs every case, several DOSBoxes at a time, and checks what each left.
void checkWriteCases(const std::vector<WriteCase>& cases) {
    if (const std::string missing = dosBoxMissing(); !missing.empty()) FAIL() << missing;
    if (const std::string missing = mtoolsMissing(); !missing.empty()) FAIL() << missing;
    std::vector<std::future<WriteOutcome>> runs;
    for (const WriteCase& c : cases) runs.push_back(std::async(std::launch::async, runWriteCase, std::cref(c)));
    for (size_t k = 0; k < cases.size(); ++k) {
        const WriteCase& c = cases[k];
        SCOPED_TRACE(std::string(c.what) + ": T to " + c.typed);
        const WriteOutcome outcome = runs[k].get();
        ASSERT_EQ(outcome.result.error, "");
        ASSERT_FALSE(outcome.result.waits.empty());
        const VideoBuffer& after = outcome.result.waits.back().cells;
        if (c.notice.empty()) {
            EXPECT_NE(rowText(after, 24).substr(0, 12), "Not written:") << rowText(after, 24);
        } else {
            EXPECT_EQ(rowText(after, 24), paddedRow(c.notice));
            EXPECT_EQ(uniformAttribute(after, 24, 24), noticeAttribute);
        }
        EXPECT_EQ(outcome.result.exitStatus, 0);
        expectFiles("C:\\", outcome.onC, outcome.expectedOnC);
        expectFiles("A:\\", outcome.onA, outcome.expectedOnA);
    }
}

// OLD.TXT and small files beside it up to the 64 entries of a 160 KB disk's root directory.
Files fullRootDirectory() {
    Files files{{"OLD.TXT", oldContent}};
    for (int k = 1; files.size() < 64; ++k) files["F" + std::to_string(k) + ".TXT"] = "file " + std::to_string(k);
    return files;
}

// A write that fails half-way, or cannot begin, leaves the old file whole and nothing beside it.
TEST(DosWrite, AFailedWriteLeavesEveryFileAsItWas) {
    const Files floppy{{"OLD.TXT", oldContent}};
    checkWriteCases({
        {.what = "a full disk, over a file",
         .typed = "A:\\OLD.TXT",
         .notice = "Not written: A:\\OLD.TXT: disk full",
         .onA = floppy,
         .leaveFree = 1024},
        {.what = "a full disk, a new file",
         .typed = "a:new.txt",
         .notice = "Not written: a:new.txt: disk full",
         .onA = floppy,
         .leaveFree = 2048},
        {.what = "a disk with no room at all",
         .typed = "A:\\OLD.TXT",
         .notice = "Not written: A:\\OLD.TXT: disk full",
         .onA = floppy,
         .leaveFree = 0},
        {.what = "a root directory with no entry free for the new file",
         .typed = "A:\\OLD.TXT",
         .notice = "Not written: A:\\OLD.TXT: directory full",
         .onA = fullRootDirectory()},
        {.what = "a read-only file",
         .typed = "A:\\OLD.TXT",
         .notice = "Not written: A:\\OLD.TXT: read-only file",
         .onA = floppy,
         .readOnly = {"OLD.TXT"}},
        {.what = "a directory that is not there",
         .typed = "NOPE\\OLD.TXT",
         .notice = "Not written: NOPE\\OLD.TXT: path not found",
         .onC = {{"OLD.TXT", oldContent}}},
        {.what = "a drive that is not there",
         .typed = "Q:\\OLD.TXT",
         .notice = "Not written: Q:\\OLD.TXT: path not found",
         .onC = {{"OLD.TXT", oldContent}}},
        {.what = "a name with wildcards",
         .typed = "*.TXT",
         .notice = "Not written: *.TXT: wildcards in the name",
         .onC = {{"OLD.TXT", oldContent}}},
        {.what = "a directory's name",
         .typed = "SUB",
         .notice = "Not written: SUB: a directory",
         .onC = {{"SUB", "(directory)"}, {"OLD.TXT", oldContent}}},
    });
}

// The program's own file, in any spelling DOS reads as its name, is refused and stays as it was.
TEST(DosWrite, RefusesTheRunningViewersOwnFile) {
    const auto refused = [](const char* what, const char* typed, const char* programName = "VIEWER.COM",
                            bool largeViewer = false) {
        return WriteCase{.what = what,
                         .typed = typed,
                         .notice = std::string("Not written: ") + typed + ": the running viewer",
                         .programName = programName,
                         .largeViewer = largeViewer};
    };
    checkWriteCases({
        refused("its name", "VIEWER.COM"),
        refused("in lower case", "viewer.com"),
        refused("with its drive", "c:Viewer.Com"),
        refused("with its directory", "C:\\VIEWER.COM"),
        refused("through the current directory", ".\\viewer.com"),
        refused("with forward slashes", "./VIEWER.COM"),
        refused("through a directory and back", "SUB\\..\\VIEWER.COM"),
        refused("with an extension DOS cuts to three letters", "VIEWER.COMX"),
        refused("an MZ viewer", "notes.exe", "NOTES.EXE", true),
        refused("an MZ viewer with its drive and directory", "C:\\Notes.Exe", "NOTES.EXE", true),
    });
}

// A file is replaced whole: the text exactly, nothing of the old content behind it, no file
// left beside it. Devices take the text as they did and nothing appears on the disk.
TEST(DosWrite, ReplacesAFileWholeAndWritesDevicesAsBefore) {
    checkWriteCases({
        {.what = "a new file", .typed = "new.txt", .writtenOn = 'C', .written = "NEW.TXT"},
        {.what = "over a longer file",
         .typed = "OLD.TXT",
         .onC = {{"OLD.TXT", oldContent}},
         .writtenOn = 'C',
         .written = "OLD.TXT"},
        {.what = "over a longer file on a floppy disk",
         .typed = "A:\\OLD.TXT",
         .onA = Files{{"OLD.TXT", oldContent}, {"OTHER.TXT", "other\r\n"}},
         .writtenOn = 'A',
         .written = "OLD.TXT"},
        {.what = "into a directory",
         .typed = "sub\\new.txt",
         .onC = {{"SUB", "(directory)"}},
         .writtenOn = 'C',
         .written = "SUB\\NEW.TXT"},
        {.what = "another viewer's name", .typed = "OTHER.COM", .onC = {{"OTHER.COM", oldContent}},
         .writtenOn = 'C', .written = "OTHER.COM"},
        {.what = "more than 32,767 bytes, from an MZ viewer",
         .typed = "BIG.TXT",
         .writtenOn = 'C',
         .written = "BIG.TXT",
         .programName = "NOTES.EXE",
         .largeViewer = true},
        {.what = "the null device", .typed = "NUL"},
        {.what = "the null device in a directory", .typed = "A:\\NUL", .onA = Files{}},
        {.what = "the first printer port", .typed = "LPT1"},
        {.what = "the printer", .typed = "prn"},
    });
}

}  // namespace
}  // namespace selfdoc::test
