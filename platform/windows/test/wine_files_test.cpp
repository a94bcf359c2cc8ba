// What T writes on the Windows viewer under wine: real files, the failure on the status row, and LPT1.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <iterator>

#include "platform/windows/test/wine_run.h"
#include "tests/support/keys.h"
#include "tests/support/private_spooler.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* document = "First line.\nSecond line.\n";
constexpr const char* written = "First line.\r\nSecond line.\r\n";
// A job, or a viewer's end, waits for the printing functions, which are slow to load the first time.
constexpr double printingSeconds = 40;

class WineViewer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(windowsStubMissing(), "");
        ASSERT_EQ(wineMissing(), "");
    }

    // The viewer of the document started under wine with environment added, its first screen shown.
    void startViewer(const std::vector<std::string>& environment = {}) {
        ASSERT_EQ(wine.start(windowsViewerFor(packedSpace(document, "Files")), environment), "");
        ASSERT_TRUE(wine.awaitRow(1, "First line.", 20)) << wine.errors();
    }

    // T, the name, Enter: the write command as typed, each step once the last one shows, so no
    // burst of keys meets a console that is slow to read them.
    void writeTo(const std::string& name) {
        const std::string prompt = "  ENTER: ";
        wine.send(keys::typed('t'));
        ASSERT_TRUE(wine.awaitRow(5, prompt, 10)) << wine.paneText();
        for (const Key key : keys::typing(name)) wine.send(key);
        ASSERT_TRUE(wine.awaitRow(5, prompt + name, 10)) << wine.paneText();
        wine.send(keys::enter);
    }

    void quit() {
        wine.send(keys::esc);
        EXPECT_EQ(wine.awaitExit(printingSeconds), 0) << wine.errors();
    }

    WineRun wine;
};

TEST_F(WineViewer, WritesANewFileAndReplacesAnOldOneWhole) {
    ASSERT_NO_FATAL_FAILURE(startViewer());
    ASSERT_NO_FATAL_FAILURE(writeTo("new.txt"));
    ASSERT_TRUE(wine.awaitRow(24, "Esc=Quit", 5)) << wine.lastRow();
    writeContent(wine.folder() / "old.txt", std::string(200, 'x'));
    ASSERT_NO_FATAL_FAILURE(writeTo("old.txt"));
    ASSERT_TRUE(wine.awaitRow(24, "Esc=Quit", 5)) << wine.lastRow();
    quit();
    EXPECT_EQ(fileContent(wine.folder() / "new.txt"), written);
    EXPECT_EQ(fileContent(wine.folder() / "old.txt"), written) << "no old tail";
    for (const fs::directory_entry& entry : fs::directory_iterator(wine.folder()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file left: " << entry.path();
}

TEST_F(WineViewer, SaysWhyAWriteFailedAndLeavesNothing) {
    ASSERT_NO_FATAL_FAILURE(startViewer());
    fs::create_directory(wine.folder() / "folder");
    ASSERT_NO_FATAL_FAILURE(writeTo("folder"));
    ASSERT_TRUE(wine.awaitRow(24, "Not written: folder: ", 5)) << wine.lastRow();
    EXPECT_GT(wine.lastRow().find_last_not_of(' '), std::string("Not written: folder: ").size())
        << "a reason given: " << wine.lastRow();
    ASSERT_NO_FATAL_FAILURE(writeTo("missing\\new.txt"));
    ASSERT_TRUE(wine.awaitRow(24, "Not written: missing\\new.txt: ", 5)) << wine.lastRow();
    quit();
    EXPECT_TRUE(fs::is_directory(wine.folder() / "folder"));
    EXPECT_TRUE(fs::is_empty(wine.folder() / "folder"));
}

// Sets or clears the immutable flag of a folder: nothing can be made, removed or renamed in it,
// even by root, so it stands for a folder the user cannot write. False where that is not allowed.
bool setImmutable(const fs::path& folder, bool immutable) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    const bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) close(fd);
    return set;
}

// A folder made immutable where that is allowed, and writable again when the test ends however
// it ends, so the run's folder can be removed.
struct ImmutableFolder {
    explicit ImmutableFolder(fs::path folder) : path(std::move(folder)), set(setImmutable(path, true)) {}
    ~ImmutableFolder() {
        if (set) setImmutable(path, false);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    fs::path path;
    bool set;
};

// The names the rename path cannot take, and the viewer's own file: each keeps its old content
// or gets the whole text, and a refusal says why.
TEST_F(WineViewer, ALinkedFileAnUnwritableFolderAndItsOwnFileEachKeepOrGetTheWholeText) {
    ASSERT_NO_FATAL_FAILURE(startViewer());
    const fs::path folder = wine.folder();
    const std::string oldContent(300, 'o');
    writeContent(folder / "linked.txt", oldContent);
    fs::create_hard_link(folder / "linked.txt", folder / "other.txt");
    fs::create_directory(folder / "kept");
    writeContent(folder / "kept" / "old.txt", oldContent);
    ImmutableFolder kept(folder / "kept");
    const bool immutable = kept.set;
    const std::string viewer = fileContent(folder / "viewer.exe").value_or("");
    struct Case {
        const char* name;
        const char* row;  // how the status row starts afterwards
    };
    // Each name at least as long as the one before: the field keeps its last entry, typed over.
    std::vector<Case> cases = {
        {"kept", "Not written: kept: it is a directory"},
        {"linked.txt", "Esc=Quit"},
        {"viewer.exe", "Not written: viewer.exe: it is this viewer, which is running"},
    };
    if (immutable) cases.push_back({"kept\\old.txt", "Esc=Quit"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(writeTo(c.name));
        ASSERT_TRUE(wine.awaitRow(24, c.row, 10)) << wine.paneText();
        wine.send(keys::down);  // the status row drawn again, for the next case
        ASSERT_TRUE(wine.awaitRow(24, "Esc=Quit", 10)) << wine.paneText();
    }
    quit();
    EXPECT_EQ(fileContent(folder / "viewer.exe"), viewer);
    EXPECT_EQ(fileContent(folder / "linked.txt"), written);
    EXPECT_EQ(fileContent(folder / "other.txt"), written) << "the second name sees the text too";
    if (immutable) EXPECT_EQ(fileContent(folder / "kept" / "old.txt"), written) << "written in place, cut to the text";
    else std::cout << "[ NOTE ] the immutable flag cannot be set here: the unwritable folder is not tried\n";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "kept"), fs::directory_iterator()), 1) << "a temporary left";
}

// With no printer (SELFDOC_LPT1 names none that is there, and no spooler answers), LPT1 is
// the port's device: a link in the prefix's dosdevices to a file.
TEST_F(WineViewer, PrintsToTheLpt1DeviceWhereThereIsNoPrinter) {
    ASSERT_NO_FATAL_FAILURE(startViewer({"SELFDOC_LPT1=selfdoc-no-such-printer",
                                         "CUPS_SERVER=" + (wine.folder() / "no-spooler.sock").string()}));
    const fs::path link = fs::path(SELFDOC_WINE_PREFIX) / "dosdevices" / "lpt1";
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(wine.folder() / "printed.txt", link);
    writeContent(wine.folder() / "printed.txt", "");
    writeTo("lpt1");  // on a failure, still on to the link's removal
    // The first program of the prefix that loads the printing functions waits for wine's spooler service.
    const bool done = wine.awaitRow(24, "Esc=Quit", printingSeconds);
    quit();
    fs::remove(link, ignored);
    ASSERT_TRUE(done) << wine.lastRow();
    EXPECT_EQ(fileContent(wine.folder() / "printed.txt"), written);
}

// LPT1 goes to the default printer as a raw job, through wine's printing functions to the spooler.
TEST_F(WineViewer, PrintsARawJobOnTheDefaultPrinter) {
    PrivateSpooler spooler;
    ASSERT_EQ(spooler.start({"lpt1test"}), "");
    ASSERT_NO_FATAL_FAILURE(startViewer(spooler.environment()));
    ASSERT_NO_FATAL_FAILURE(writeTo("LPT1"));
    EXPECT_EQ(spooler.job("lpt1test", printingSeconds).value_or("(no job)"), written) << rowText(wine.screen().cells, 24);
    quit();
}

TEST_F(WineViewer, WritesTheTextAsWindowsReadsItUtf8WithCrLf) {
    ASSERT_EQ(wine.start(windowsViewerFor(packedSpace("\xC9\xCD Ga\x89tan\n~1Ecolour~07\n", "Files")), {}), "");
    ASSERT_TRUE(wine.awaitRow(1, "\xC9\xCD Ga\x89tan", 20)) << wine.errors();
    ASSERT_NO_FATAL_FAILURE(writeTo("readable.txt"));
    ASSERT_TRUE(wine.awaitRow(24, "Esc=Quit", 5)) << wine.lastRow();
    quit();
    EXPECT_EQ(fileContent(wine.folder() / "readable.txt"), "\xE2\x95\x94\xE2\x95\x90 Ga\xC3\xABtan\r\n~1Ecolour~07\r\n");
}

}  // namespace
}  // namespace selfdoc::test
