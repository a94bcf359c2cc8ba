// The file services on Unix: whole files or none, kept owners and modes, devices and odd names.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/unix/posix_files.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc {
namespace {

using namespace test;
namespace fs = std::filesystem;

const std::string document = "A document\r\nof two lines\r\n" + std::string(7000, 'd') + "\r\n";
const std::string oldContent(20000, 'o');

enum class Way { create, open };

// As the viewer writes: create (or, for Way::open, the open for reading and writing), one write, close.
bool writeThrough(PosixFiles& files, const fs::path& name, Way way, const std::string& bytes = document) {
    const int16_t handle = way == Way::create ? files.createFile(name.c_str()) : files.openFile(name.c_str());
    if (handle < 0) return false;
    files.writeFile(handle, reinterpret_cast<const uint8_t*>(bytes.data()), uint16_t(bytes.size()));
    files.closeFile(handle);
    return true;
}

// Runs body in a child process. With fileSize, writes past that many bytes fail (EFBIG; SIGXFSZ
// is ignored); unprivileged gives up root's rights, so directory permissions hold for it.
bool inChild(std::optional<rlim_t> fileSize, bool unprivileged, const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        if (fileSize) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSize, *fileSize};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        }
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

size_t entriesIn(const fs::path& directory) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++n;
    return n;
}

TEST(PosixFiles, NewFileHasTheDocumentAndTheModeLeftByTheUmask) {
    ScratchDirectory scratch;
    PosixFiles files;
    const mode_t previous = umask(027);
    EXPECT_TRUE(writeThrough(files, scratch / "new.txt", Way::create));
    umask(previous);
    EXPECT_EQ(fileContent(scratch / "new.txt"), document);
    EXPECT_EQ(modeOf(scratch / "new.txt"), 0640u);
}

TEST(PosixFiles, ExistingFileEqualsTheDocumentAndKeepsItsMode) {
    for (const Way way : {Way::create, Way::open}) {
        SCOPED_TRACE(way == Way::create ? "create" : "open for reading and writing");
        ScratchDirectory scratch;
        PosixFiles files;
        writeContent(scratch / "old.txt", oldContent);
        fs::permissions(scratch / "old.txt", fs::perms(0604));
        EXPECT_TRUE(writeThrough(files, scratch / "old.txt", way));
        EXPECT_EQ(fileContent(scratch / "old.txt"), document);
        EXPECT_EQ(modeOf(scratch / "old.txt"), 0604u);
        EXPECT_EQ(entriesIn(scratch.path()), 1u) << "a temporary was left behind";
    }
}

TEST(PosixFiles, LinkedFilesAreWrittenWhereTheLinksLead) {
    for (const Way way : {Way::create, Way::open}) {
        SCOPED_TRACE(way == Way::create ? "create" : "open for reading and writing");
        ScratchDirectory scratch;
        PosixFiles files;
        writeContent(scratch / "target.txt", oldContent);
        fs::create_symlink("target.txt", scratch / "symbolic.txt");
        fs::create_hard_link(scratch / "target.txt", scratch / "hard.txt");
        EXPECT_TRUE(writeThrough(files, scratch / "symbolic.txt", way));
        EXPECT_TRUE(fs::is_symlink(scratch / "symbolic.txt"));
        EXPECT_EQ(fileContent(scratch / "hard.txt"), document);
        EXPECT_EQ(fs::hard_link_count(scratch / "target.txt"), 2u);

        writeContent(scratch / "other.txt", oldContent);
        fs::create_symlink("other.txt", scratch / "second.txt");
        EXPECT_TRUE(writeThrough(files, scratch / "second.txt", way));
        EXPECT_EQ(fileContent(scratch / "other.txt"), document);
        EXPECT_EQ(entriesIn(scratch.path()), 5u) << "a temporary was left behind";
    }
}

// A write that fails part way, or a file that cannot be replaced through a temporary
// (its directory is read-only for the writer), and what remains of the file.
TEST(PosixFiles, WriteFailingPartWayLeavesNoFileThatLooksComplete) {
    struct Case {
        const char* what;
        bool exists;
        bool readOnlyDirectory;
        Way way;
        std::optional<rlim_t> fileSize;
        std::optional<std::string> remains;  // nothing: the file is gone
    };
    const Case cases[] = {
        {"a new file is removed", false, false, Way::create, 1000, std::nullopt},
        {"an existing file keeps its content (create)", true, false, Way::create, 1000, oldContent},
        {"an existing file keeps its content (open)", true, false, Way::open, 1000, oldContent},
        {"in place, the file is emptied (create)", true, true, Way::create, 1000, ""},
        {"in place, the file is emptied (open)", true, true, Way::open, 1000, ""},
        {"in place, a complete write is cut to the document (create)", true, true, Way::create, std::nullopt, document},
        {"in place, a complete write is cut to the document (open)", true, true, Way::open, std::nullopt, document},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory scratch;
        fs::permissions(scratch.path(), fs::perms(0755));
        const fs::path folder = scratch / "folder";
        fs::create_directory(folder);
        const fs::path file = folder / "file.txt";
        if (c.exists) {
            writeContent(file, oldContent);
            fs::permissions(file, fs::perms(0666));
        }
        fs::permissions(folder, fs::perms(c.readOnlyDirectory ? 0555 : 0777));
        EXPECT_TRUE(inChild(c.fileSize, c.readOnlyDirectory, [&] {
            PosixFiles files;
            return writeThrough(files, file, c.way);
        }));
        EXPECT_EQ(fileContent(file), c.remains);
        EXPECT_EQ(entriesIn(folder), c.remains ? 1u : 0u) << "a temporary was left behind";
        fs::permissions(folder, fs::perms(0755));
    }
}

TEST(PosixFiles, NamesThatAreNoRegularFile) {
    ScratchDirectory scratch;
    fs::create_directory(scratch / "folder");
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0666), 0);
    struct Case {
        std::string name;
        bool creates;
        bool opens;
    };
    const Case cases[] = {
        {"", false, false},
        {(scratch / "folder").string(), false, false},
        {(scratch / "missing/file.txt").string(), false, false},
        {"/dev/null", true, true},
        {"/dev/full", true, true},  // the write fails, silently
        // Without a reader nothing would take the text.
        {(scratch / "fifo").string(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosixFiles files;
        EXPECT_EQ(writeThrough(files, c.name, Way::create), c.creates);
        EXPECT_EQ(writeThrough(files, c.name, Way::open), c.opens);
    }
    EXPECT_EQ(entriesIn(scratch / "folder"), 0u);
    EXPECT_EQ(entriesIn(scratch.path()), 2u);
}

}  // namespace
}  // namespace selfdoc
