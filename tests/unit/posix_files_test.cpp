// The file services on Unix: whole files or none, kept owners and modes, devices and odd names.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/shared/readable_text.h"
#include "platform/unix/posix_files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The document is 12 + 14 + 7000 + 2 = 7028 bytes, well under the 20000 of oldContent. A write
// over the old file that did not cut it would leave a tail of 'o' bytes, and a comparison of the
// content shows that.
const std::string document = "A document\r\nof two lines\r\n" + std::string(7000, 'd') + "\r\n";
const std::string oldContent(20000, 'o');

enum class Way { create, open };

// As the viewer writes: create (or, for Way::open, the open for reading and writing), one write, close.
bool writeThrough(PosixFiles& files, const fs::path& name, Way way, const std::string& bytes = document) {
    // Both opens give a handle, or a negative number on failure. Only a failed open makes the
    // result false; how the write and the close went is left for callers to see in the file
    // itself.
    const int16_t handle = way == Way::create ? files.createFile(name.c_str()) : files.openFile(name.c_str());
    if (handle < 0) return false;
    // The count passes through 16 bits, so bytes must be at most 65535 long; the 7028 of the
    // document fit.
    files.writeFile(handle, reinterpret_cast<const uint8_t*>(bytes.data()), uint16_t(bytes.size()));
    files.closeFile(handle);
    return true;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows
// symbolic links, so a link gives its target's mode. A path that cannot be read gives 0, which
// matches none of the modes expected here.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Counts names directly in the directory, whatever their kind and without "." and "..", so a
// leftover temporary raises the number.
size_t entriesIn(const fs::path& directory) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++n;
    return n;
}

TEST(PosixFiles, NewFileHasTheDocumentAndTheModeLeftByTheUmask) {
    ScratchDirectory scratch;
    PosixFiles files;
    // The umask belongs to the whole process, so it is put back before anything is checked. With
    // 027, a file asked for as 0666 ends as 0666 & ~027 = 0640.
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
        // An odd mode on purpose: a file newly made under a usual umask such as 022 would be 0644,
        // so 0604 afterwards shows that the old mode was carried over.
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
        // The link's text is relative and is resolved from the folder that holds the link, not
        // from the working directory.
        fs::create_symlink("target.txt", scratch / "symbolic.txt");
        fs::create_hard_link(scratch / "target.txt", scratch / "hard.txt");
        EXPECT_TRUE(writeThrough(files, scratch / "symbolic.txt", way));
        EXPECT_TRUE(fs::is_symlink(scratch / "symbolic.txt"));
        // Read through the other hard link: had the target been replaced by a new file under its
        // name, hard.txt would still hold the old content and the link count would be 1.
        EXPECT_EQ(fileContent(scratch / "hard.txt"), document);
        EXPECT_EQ(fs::hard_link_count(scratch / "target.txt"), 2u);

        // The same through a symbolic link whose target has a single name, so no second hard link
        // stands in the way of replacing it. The five entries at the end are target, symbolic,
        // hard, other and second.
        writeContent(scratch / "other.txt", oldContent);
        fs::create_symlink("other.txt", scratch / "second.txt");
        EXPECT_TRUE(writeThrough(files, scratch / "second.txt", way));
        EXPECT_EQ(fileContent(scratch / "other.txt"), document);
        EXPECT_EQ(entriesIn(scratch.path()), 5u) << "a temporary was left behind";
    }
}

// A pipe whose reader goes away after the open: the write fails (EPIPE), the viewer lives on.
TEST(PosixFiles, APipeWhoseReaderHasGoneIsAFailedWriteNotTheViewersEnd) {
    ScratchDirectory scratch;
    const fs::path fifo = scratch / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    // The open, the loss of the reader and the write happen in a child, so a SIGPIPE that kills it
    // shows up in the wait status instead of ending the test program.
    const pid_t pid = fork();
    if (pid == 0) {
        // An ignored SIGPIPE is inherited through fork, which would let the write survive by luck.
        // The default is set before PosixFiles is made, so that surviving is the file services'
        // own doing.
        signal(SIGPIPE, SIG_DFL);
        // Opened without blocking, a FIFO's reading end does not wait for a writer. It has to be
        // there before createFile, as a FIFO without a reader is refused, and it is closed only
        // once the handle exists.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        PosixFiles files;
        const int16_t handle = files.createFile(fifo.c_str());
        close(reader);
        if (handle < 0) _exit(2);
        // A failed write returns the negated errno. The exit code tells the outcomes apart: 0 for
        // EPIPE, 2 when the open failed, 3 for any other result of the write.
        const bool failed = files.writeFile(handle, reinterpret_cast<const uint8_t*>(document.data()), 100) == -EPIPE;
        files.closeFile(handle);
        _exit(failed ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A folder for one fault: the scratch folder (0755), with "folder" in it, where the names are.
struct FaultFolder {
    // Declared before folder, whose initial value is built from it; members are initialised in the
    // order of their declaration.
    ScratchDirectory scratch;
    fs::path folder = scratch / "folder";
    FaultFolder() {
        // Others may pass through the scratch folder but not create in it, while "folder" is open
        // to everyone, so a child that has given up root can still work there. The modes are set
        // explicitly because the umask would trim those given at creation.
        fs::permissions(scratch.path(), fs::perms(0755));
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(0777));
    }
    fs::path operator/(const std::string& name) const { return folder / name; }
};

// A Unix socket bound at path (left there when the descriptor is closed); false where none can be made.
bool bindSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its closing zero must both fit in sun_path, hence >= and, below, a copy of size
    // + 1 bytes.
    if (fd < 0 || path.string().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.string().size() + 1);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// The viewer's status row after T to name, typed in a child process working in folder; with
// fileSize, a write or reservation past that many bytes fails (EFBIG, SIGXFSZ ignored), and
// unprivileged gives up root's rights, so that permissions hold for it.
std::string statusRowAfterWriting(const fs::path& folder, const std::string& name, std::optional<rlim_t> fileSize,
                                  bool unprivileged, bool readableText = false) {
    // The child sends its status row back through this pipe. Working directory, user and file size
    // limit belong to a process, so changing them in a child leaves the test program as it was.
    int row[2];
    if (pipe(row) != 0) return "(no pipe)";
    const pid_t pid = fork();
    if (pid == 0) {
        close(row[0]);
        if (chdir(folder.c_str()) != 0) _exit(2);
        // The groups go first and the user last: after setuid the process no longer has the right
        // to change its groups. When the tests do not run as root, nothing needs giving up.
        if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        if (fileSize) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSize, *fileSize};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
        }
        PosixFiles posixFiles;
        // As a UTF-8 locale has it: LF line ends, the text handed on in pieces.
        ReadableTextFiles<PosixFiles> readable(posixFiles, false, [](const char*) { return true; });
        // The two arms point to different classes, so one is cast to the shared base to give the
        // conditional a common type.
        FileService* files = readableText ? static_cast<FileService*>(&readable) : &posixFiles;
        TestRig rig(document, "Title", files);
        rig.run(std::vector<Key>{keys::typed('t')} + keys::typing(name) + std::vector<Key>{keys::enter});
        const std::string text = rowText(rig.lastScreen(), 24);
        // The row is far smaller than a pipe's buffer, so this write does not wait for the parent.
        // _exit leaves without running the exit handlers and buffer flushes copied from the test
        // program.
        _exit(write(row[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 5);
    }
    // The parent's own writing end has to go, or the read loop below would never see the end of
    // the pipe.
    close(row[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(row[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(row[0]);
    int status = 0;
    // The status shown is the raw wait status, so on Linux a child that left with _exit(2) reads
    // as 512.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(the child failed: " + std::to_string(status) + ")";
    return text;
}

// A terminal named on purpose gets nothing: the document's control bytes never reach one raw.
TEST(PosixFiles, ATerminalIsRefusedAndGetsNoByte) {
    // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal. Its other
    // end can be opened only after grantpt and unlockpt.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    ScratchDirectory scratch;
    EXPECT_EQ(statusRowAfterWriting(scratch.path(), terminal, std::nullopt, false),
              paddedRow("Not written: " + terminal + ": it is a terminal: control codes would reach it raw"));
    // With nothing to read, a blocking read could wait for ever; without blocking it returns -1 at
    // once, which is the result wanted.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char byte;
    EXPECT_EQ(read(master, &byte, 1), -1) << "a byte reached the terminal";
    close(master);
}

// What the folder holds: each name's content, or what kind of thing it is.
std::map<std::string, std::string> folderListing(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // The status of the entry itself, not of what a link leads to. Special files are listed by
        // kind and not read, since opening a FIFO for reading would wait for a writer.
        const fs::file_status status = fs::symlink_status(entry.path());
        std::string& seen = out[entry.path().filename().string()];
        if (fs::is_symlink(status)) seen = "-> " + fs::read_symlink(entry.path()).string();
        else if (fs::is_fifo(status)) seen = "<fifo>";
        else if (fs::is_socket(status)) seen = "<socket>";
        else if (fs::is_directory(status)) seen = "<dir>";
        else if (fs::is_block_file(status)) seen = "<block device>";
        else seen = fileContent(entry.path()).value_or("<unreadable>");
    }
    return out;
}

// Every way T can fail, through the whole viewer on real files: the status row says why, and the
// old content is still there byte for byte (or the whole text is written).
TEST(PosixFiles, EveryWriteFaultLeavesTheOldContentWholeAndSaysWhy) {
    const std::string shortOld(2000, 'o');  // shorter than the document: the write must grow it
    const std::string longOld = oldContent;  // longer: a complete write cuts it
    constexpr rlim_t fullDisk = 4096;        // between the two lengths
    // 2000 < 4096 < 7028: the short old content fits under the limit and the document does not, so
    // each fullDisk row must fail.
    ASSERT_LT(shortOld.size(), fullDisk);
    ASSERT_GT(document.size(), fullDisk);
    struct Case {
        const char* what;
        std::function<bool(const FaultFolder&)> prepare;  // false: the row cannot be set up here
        const char* name;                                  // as typed, in "folder"
        std::optional<rlim_t> fileSize;
        bool unprivileged;
        bool readOnlyFolder;
        std::function<std::map<std::string, std::string>()> after;  // the folder afterwards
        std::string reason;                                          // empty: written
        bool readableText = false;                                   // written as a UTF-8 locale has it
    };
    // Returns a step that sets the file up later, in a fresh folder; the inner lambda captures by
    // value, so it keeps its own copy of content. Mode 0666 lets the unprivileged child write the
    // file whoever owns it.
    const auto old = [&](const std::string& content) {
        return [=](const FaultFolder& f) {
            writeContent(f / "file.txt", content);
            fs::permissions(f / "file.txt", fs::perms(0666));
            return true;
        };
    };
    const auto hardLinked = [&](const std::string& content) {
        return [=](const FaultFolder& f) {
            old(content)(f);
            fs::create_hard_link(f / "file.txt", f / "other.txt");
            return true;
        };
    };
    // The target sits in "kept", a folder beside "folder" that only the link's folder is writable in.
    const auto symlinked = [&](const std::string& content) {
        // The folder "kept" loses its write permission only after the target is in it. The child
        // can then write the target, which is 0666, but cannot create a temporary beside it.
        return [=](const FaultFolder& f) {
            const fs::path kept = f.scratch / "kept";
            fs::create_directory(kept);
            writeContent(kept / "target.txt", content);
            fs::permissions(kept / "target.txt", fs::perms(0666));
            fs::permissions(kept, fs::perms(0555));
            fs::create_symlink("../kept/target.txt", f / "file.txt");
            return true;
        };
    };
    const auto only = [](std::map<std::string, std::string> listing) { return [=] { return listing; }; };
    std::string lfDocument = document;
    // Erases the CR of each CRLF pair; a pair without its CR no longer matches, so the loop ends.
    // Three pairs go, leaving 7025 of the 7028 bytes.
    for (size_t at; (at = lfDocument.find("\r\n")) != std::string::npos;) lfDocument.erase(at, 1);
    // The child is forked without starting another program, so for it too the running viewer is
    // this test program.
    const std::string selfPath = fs::read_symlink("/proc/self/exe").string();
    const std::string self = fileContent(selfPath).value_or("");
    // Rows that rest on permissions are unprivileged, as root would pass over them. The read-only
    // file lies in a writable folder, where replacing it by a rename would be possible, yet the
    // write must be refused. The disk device needs the right to call mknod; without it that row is
    // reported as a failure, not skipped.
    const Case cases[] = {
        {"a new file, disk full: removed", [](const FaultFolder&) { return true; }, "new.txt", fullDisk, false, false,
         only({}), "Not written: new.txt: File too large"},
        {"an existing file, disk full: the rename path keeps it", old(shortOld), "file.txt", fullDisk, false, false,
         only({{"file.txt", shortOld}}), "Not written: file.txt: File too large"},
        {"a hard link, disk full: nothing reserved, nothing changed", hardLinked(shortOld), "file.txt", fullDisk, false,
         false, only({{"file.txt", shortOld}, {"other.txt", shortOld}}), "Not written: file.txt: File too large"},
        {"a hard link with room: both names get the text", hardLinked(longOld), "file.txt", std::nullopt, false, false,
         only({{"file.txt", document}, {"other.txt", document}}), ""},
        {"a hard link, disk full, the text handed on in pieces", hardLinked(shortOld), "file.txt", fullDisk, false,
         false, only({{"file.txt", shortOld}, {"other.txt", shortOld}}), "Not written: file.txt: File too large", true},
        {"a hard link with room, the text handed on in pieces", hardLinked(longOld), "file.txt", std::nullopt, false,
         false, only({{"file.txt", lfDocument}, {"other.txt", lfDocument}}), "", true},
        {"an unwritable folder, disk full", old(shortOld), "file.txt", fullDisk, true, true,
         only({{"file.txt", shortOld}}), "Not written: file.txt: File too large"},
        {"an unwritable folder with room: cut to the text", old(longOld), "file.txt", std::nullopt, true, true,
         only({{"file.txt", document}}), ""},
        {"a symbolic link to an unwritable folder, disk full", symlinked(shortOld), "file.txt", fullDisk, true, false,
         only({{"file.txt", "-> ../kept/target.txt"}}), "Not written: file.txt: File too large"},
        {"a symbolic link to an unwritable folder with room", symlinked(longOld), "file.txt", std::nullopt, true, false,
         only({{"file.txt", "-> ../kept/target.txt"}}), ""},
        {"a read-only file", [&](const FaultFolder& f) { return old(longOld)(f), fs::permissions(f / "file.txt", fs::perms(0444)), true; },
         "file.txt", std::nullopt, true, false, only({{"file.txt", longOld}}), "Not written: file.txt: Permission denied"},
        {"a FIFO without a reader", [](const FaultFolder& f) { return mkfifo((f / "fifo").c_str(), 0666) == 0; }, "fifo",
         std::nullopt, false, false, only({{"fifo", "<fifo>"}}), "Not written: fifo: a named pipe with nothing reading it"},
        {"a socket", [](const FaultFolder& f) { return bindSocket(f / "socket"); }, "socket", std::nullopt, false, false,
         only({{"socket", "<socket>"}}), "Not written: socket: it is a socket, not a file"},
        {"a directory", [](const FaultFolder& f) { return fs::create_directory(f / "sub"); }, "sub", std::nullopt, false,
         false, only({{"sub", "<dir>"}}), "Not written: sub: Is a directory"},
        {"a disk device", [](const FaultFolder& f) { return mknod((f / "disk").c_str(), S_IFBLK | 0666, makedev(7, 200)) == 0; },
         "disk", std::nullopt, false, false, only({{"disk", "<block device>"}}), "Not written: disk: it is a disk device, not a file"},
        {"the running viewer, by a link to it", [&](const FaultFolder& f) { return fs::create_symlink(selfPath, f / "self"), true; },
         "self", std::nullopt, false, false, only({{"self", "-> " + selfPath}}),
         "Not written: self: it is this viewer, which is running"},
        {"/dev/null, named on purpose", [](const FaultFolder&) { return true; }, "/dev/null", std::nullopt, false, false,
         only({}), ""},
        {"/dev/full", [](const FaultFolder&) { return true; }, "/dev/full", std::nullopt, false, false, only({}),
         "Not written: /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultFolder f;
        if (!c.prepare(f)) {
            ADD_FAILURE() << "cannot set the case up here (" << std::strerror(errno) << ")";
            continue;
        }
        // Only now, because prepare has to create its files in the folder first. The permission
        // comes back after the child has ended, so that the folder can be emptied.
        if (c.readOnlyFolder) fs::permissions(f.folder, fs::perms(0555));
        const std::string row = statusRowAfterWriting(f.folder, c.name, c.fileSize, c.unprivileged, c.readableText);
        fs::permissions(f.folder, fs::perms(0755));
        if (c.reason.empty()) EXPECT_EQ(row.find("Not written"), std::string::npos) << row;
        else EXPECT_EQ(row, paddedRow(c.reason));
        EXPECT_EQ(folderListing(f.folder), c.after()) << "a temporary left, or an old file changed";
        // Only the symbolic link rows make "kept". The listing shows just where the link points,
        // so the target's content is checked here: the document after a success, shortOld after a
        // failure, which is why a failing link row has to start from shortOld.
        if (fs::exists(f.scratch / "kept")) {
            fs::permissions(f.scratch / "kept", fs::perms(0755));
            EXPECT_EQ(fileContent(f.scratch / "kept/target.txt"), c.reason.empty() ? document : shortOld);
            EXPECT_EQ(folderListing(f.scratch / "kept").size(), 1u) << "a temporary left beside the target";
        }
    }
    EXPECT_EQ(fileContent(selfPath), self) << "the running viewer changed";
}

}  // namespace
}  // namespace selfdoc
