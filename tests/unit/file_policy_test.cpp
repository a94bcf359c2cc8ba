// The file policy over an in-memory system: which way each name is written, and what a failure
// at each step leaves of the old file.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/shared/file_policy.h"

namespace selfdoc {

// Names in memory, with a fault to plant at each step the policy takes.
struct MemoryNative {
    // What a name stands for. The defaults describe an ordinary file with a single name; regular =
    // false plays a device, and links above 1 a file with further hard links.
    struct Node {
        std::string content;
        bool regular = true;
        uint32_t links = 1;
    };
    struct File {
        std::string name;       // the node written
        std::string replaces;   // replacing: the node the temporary takes the place of
        // Kept between calls, so a text written in pieces continues where the last piece ended.
        size_t at = 0;          // where the next write goes
        bool printing = false;
    };
    // All negative, because a result of zero or more means success or a handle. The values must
    // also differ from file_refusal::printer, which shares a switch with them in describe.
    enum Failure : int16_t { diskFull = -1, cannotRename = -2, noPrinter = -3, cannotClose = -4 };

    std::map<std::string, Node> nodes;
    std::string viewer = "viewer.exe";
    // When false, replaceThroughTemporary refuses, and the policy has to write into the existing
    // file itself.
    bool temporaryPossible = true;
    bool reserveFails = false;
    // The length last asked for, recorded even when the reservation fails.
    uint64_t reserved = 0;
    std::optional<size_t> writeRoom;  // a write past this many bytes of a node fails
    bool renameFails = false;
    bool closeFails = false;
    // A log of everything sent to the printer, with bracketed marks for the start and end of each
    // job.
    std::string printed;
    bool printerTakesNothing = false;
    // Numbers the temporaries so that their names differ, and lets a test see that none was made.
    int temporaries = 0;
};

using Memory = FileSystem<MemoryNative>;

template <>
bool Memory::isRunningViewer(const char* name) { return name == native.viewer; }

// Never touches an existing node: the refusal tells the policy that the name is taken and needs
// another way of writing.
template <>
int16_t Memory::createNew(const char* name, File& file) {
    if (native.nodes.count(name) != 0) return file_refusal::exists;
    native.nodes[name] = {};
    // The File may have served an earlier name, so its old position and replaces are cleared
    // first.
    file = {};
    file.name = name;
    return 0;
}

// Changes nothing in the node; it only reports regular and links. These decide the way of writing:
// a regular file with one link is replaced, one with more links is written in place, and a device
// is written directly.
template <>
int16_t Memory::openExisting(const char* name, bool, File& file, ExistingFile& found) {
    const auto node = native.nodes.find(name);
    if (node == native.nodes.end()) return MemoryNative::diskFull;
    file = {};
    file.name = name;
    found.regular = node->second.regular;
    found.links = node->second.links;
    return 0;
}

// The first temporary for notes.txt is "notes.txt.tmp1". From here on file.name is the temporary,
// so write fills that, while the old node stays untouched under replaces.
template <>
bool Memory::replaceThroughTemporary(const char* name, File& file) {
    if (!native.temporaryPossible) return false;
    file.replaces = name;
    file.name = std::string(name) + ".tmp" + std::to_string(++native.temporaries);
    native.nodes[file.name] = {};
    return true;
}

template <>
int16_t Memory::reserve(File&, uint64_t length) {
    native.reserved = length;
    return native.reserveFails ? MemoryNative::diskFull : 0;
}

// Overwrites what is there and appends beyond it, so a shorter text leaves the old tail until cut
// removes it.
template <>
int16_t Memory::write(File& file, const uint8_t* bytes, uint16_t count) {
    std::string& content = native.nodes.at(file.name).content;
    const size_t room = native.writeRoom.value_or(SIZE_MAX);
    for (uint16_t k = 0; k < count; ++k, ++file.at) {
        // Tested before each byte, so a failing write still leaves the bytes that fitted: with
        // room for 5, "new t" remains.
        if (file.at >= room) return MemoryNative::diskFull;
        if (file.at < content.size()) content[file.at] = char(bytes[k]);
        else content += char(bytes[k]);
    }
    return 0;
}

// Needed after writing in place: the 24 bytes of the new text go over 39 old ones, and the last 15
// have to go. A length of 0 empties the file.
template <>
void Memory::cut(File& file, uint64_t length) { native.nodes.at(file.name).content.resize(length); }

template <>
int16_t Memory::close(File&) { return native.closeFails ? MemoryNative::cannotClose : 0; }

template <>
void Memory::removeCreated(File& file) { native.nodes.erase(file.name); }

// Closes before renaming, and on either failure removes the temporary and leaves the old node as
// it was. A failed close is reported ahead of a failed rename.
template <>
int16_t Memory::commitReplacement(File& file) {
    const int16_t closed = close(file);
    if (closed < 0 || native.renameFails) {
        native.nodes.erase(file.name);
        return closed < 0 ? closed : int16_t(MemoryNative::cannotRename);
    }
    // Only the content moves across, so the old node keeps its regular and links values.
    native.nodes[file.replaces].content = native.nodes.at(file.name).content;
    native.nodes.erase(file.name);
    return 0;
}

template <>
void Memory::dropReplacement(File& file) { native.nodes.erase(file.name); }

// Makes no node and leaves file.name empty, so printing under a port's name cannot create a file
// called that.
template <>
int16_t Memory::startPrinter(int port, File& file) {
    file = {};
    file.printing = true;
    native.printed += "[LPT" + std::to_string(port) + "]";
    return 0;
}

template <>
int16_t Memory::writePrinter(File&, const uint8_t* bytes, uint16_t count) {
    native.printed.append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

// The printer's refusal appears only here, after all writes have succeeded, so a caller learns of
// it from closeFile.
template <>
int16_t Memory::finishPrinter(File&, bool failed) {
    native.printed += failed ? "[given up]" : "[done]";
    return native.printerTakesNothing ? file_refusal::printer : 0;
}

// Knows only failures of the system and the printer. The texts for a running viewer or too many
// open files must come from FilePolicy itself, since this would answer "?".
template <>
const char* Memory::describe(int16_t failure) {
    switch (failure) {
    case MemoryNative::diskFull: return "disk full";
    case MemoryNative::cannotRename: return "cannot rename";
    case MemoryNative::cannotClose: return "cannot close";
    case file_refusal::printer: return "the printer took nothing";
    default: return "?";
    }
}

namespace {

using MemoryFiles = FilePolicy<MemoryNative>;

const std::string document = "new text\r\nof two lines\r\n";
// Longer than the new text on purpose: 39 bytes against 24, so a missing cut would leave a visible
// tail.
const std::string oldContent = "old content, longer than the new text\r\n";

// What the viewer does for T: create, else open, one write, close; the reason of the first failure.
struct Outcome {
    std::string reason;  // empty: written
    std::string contentBeforeClose;
};

Outcome writeAsTheViewer(MemoryFiles& files, const std::string& name) {
    int16_t handle = files.createFile(name.c_str());
    // Kept because openFile overwrites handle; if both calls fail, the reason shown is that of the
    // first.
    const int16_t createFailure = handle;
    if (handle < 0) handle = files.openFile(name.c_str());
    if (handle < 0) return {files.describeFailure(createFailure), ""};
    const int16_t written = files.writeFile(handle, reinterpret_cast<const uint8_t*>(document.data()), uint16_t(document.size()));
    // Looked up before the close, since that is when a replacement or an in-place write reaches
    // the old file. A printer port has no node and gives "(none)".
    const auto node = files.system().native.nodes.find(name);
    Outcome outcome{"", node != files.system().native.nodes.end() ? node->second.content : "(none)"};
    const int16_t closed = files.closeFile(handle);
    // Both results are needed: an in-place write fails only at the close, while closing after a
    // failed write can return 0.
    if (closed < 0 || written < 0) outcome.reason = files.describeFailure(closed < 0 ? closed : written);
    return outcome;
}

// Takes in every name, so a forgotten temporary shows up as an extra entry when the maps are
// compared.
std::map<std::string, std::string> contents(const MemoryNative& native) {
    std::map<std::string, std::string> out;
    for (const auto& [name, node] : native.nodes) out[name] = node.content;
    return out;
}

TEST(FilePolicy, EachNameIsWrittenItsOwnWayAndAFaultLeavesTheOldFileWhole) {
    struct Case {
        const char* what;
        std::optional<MemoryNative::Node> existing;  // the node "notes.txt" before the write
        void (*plant)(MemoryNative&);
        std::optional<std::string> after;  // notes.txt afterwards; nothing: gone
        std::string duringWrite;           // notes.txt between the write and the close
        const char* reason;
    };
    const MemoryNative::Node old{oldContent};
    const MemoryNative::Node linked{oldContent, true, 2};
    const MemoryNative::Node device{"", false};
    const auto none = [](MemoryNative&) {};
    // In contentBeforeClose the ways of writing can be told apart: a new file and a device already
    // show the new text, while a replaced file and one written in place still show the old.
    const Case cases[] = {
        {"a new file", std::nullopt, none, document, document, ""},
        {"a new file on a full disk is removed", std::nullopt, [](MemoryNative& n) { n.writeRoom = 5; }, std::nullopt,
         document.substr(0, 5), "disk full"},
        {"a new file that cannot be closed is removed", std::nullopt, [](MemoryNative& n) { n.closeFails = true; },
         std::nullopt, document, "cannot close"},
        {"a file replaced", old, none, document, oldContent, ""},
        {"replaced, on a full disk", old, [](MemoryNative& n) { n.writeRoom = 5; }, oldContent, oldContent, "disk full"},
        {"replaced, the rename fails", old, [](MemoryNative& n) { n.renameFails = true; }, oldContent, oldContent,
         "cannot rename"},
        {"no temporary beside it: in place, nothing changes until the close", old,
         [](MemoryNative& n) { n.temporaryPossible = false; }, document, oldContent, ""},
        {"in place, no room to reserve", old,
         [](MemoryNative& n) {
             n.temporaryPossible = false;
             // The reservation comes before the first byte is written, so its failure leaves the
             // old content whole.
             n.reserveFails = true;
         },
         oldContent, oldContent, "disk full"},
        {"in place, a write failing after the reservation empties it", old,
         [](MemoryNative& n) {
             n.temporaryPossible = false;
             // Here the reservation succeeds and the write then stops after 5 bytes, which have
             // already gone over the old ones. Neither text is whole any more, and the file is
             // expected to end up empty.
             n.writeRoom = 5;
         },
         "", oldContent, "disk full"},
        {"further hard links: in place", linked, none, document, oldContent, ""},
        {"further hard links, no room to reserve", linked, [](MemoryNative& n) { n.reserveFails = true; }, oldContent,
         oldContent, "disk full"},
        {"a device is written as it is, never cut", device, none, document, document, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files;
        MemoryNative& native = files.system().native;
        // Placed before plant runs, so that a fault is set on a system that already holds the old
        // file.
        if (c.existing) native.nodes["notes.txt"] = *c.existing;
        c.plant(native);
        const Outcome outcome = writeAsTheViewer(files, "notes.txt");
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.contentBeforeClose, c.duringWrite);
        std::map<std::string, std::string> expected;
        if (c.after) expected["notes.txt"] = *c.after;
        EXPECT_EQ(contents(native), expected) << "a temporary left, or the file not as it should be";
    }
}

// The text may come in pieces (converted on the way): the room reserved is the whole of it.
TEST(FilePolicy, InPlaceTheWholeTextIsReservedAtOnceHoweverItComes) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "no room for it" : "room for it");
        MemoryFiles files;
        MemoryNative& native = files.system().native;
        // Two links force the in-place way although a temporary would be possible.
        native.nodes["notes.txt"] = {oldContent, true, 2};
        native.reserveFails = full;
        const int16_t handle = files.createFile("notes.txt");
        ASSERT_GE(handle, 0);
        // The 24 bytes arrive as 7, 7, 7 and 3; substr shortens the last piece by itself.
        for (size_t at = 0; at < document.size(); at += 7) {
            const std::string piece = document.substr(at, 7);
            // Expected to return 0 even when there is no room, because the failure is only met at
            // the close.
            EXPECT_EQ(files.writeFile(handle, reinterpret_cast<const uint8_t*>(piece.data()), uint16_t(piece.size())), 0);
        }
        EXPECT_EQ(native.nodes.at("notes.txt").content, oldContent) << "nothing written before the close";
        EXPECT_EQ(files.closeFile(handle), full ? MemoryNative::diskFull : 0);
        EXPECT_EQ(native.reserved, document.size());
        EXPECT_EQ(native.nodes.at("notes.txt").content, full ? oldContent : document);
    }
}

TEST(FilePolicy, OneFileAtATimeIsWrittenInPlace) {
    MemoryFiles files;
    MemoryNative& native = files.system().native;
    native.temporaryPossible = false;
    native.nodes["a.txt"] = {oldContent};
    native.nodes["b.txt"] = {oldContent};
    const int16_t first = files.createFile("a.txt");
    ASSERT_GE(first, 0);
    // The second file is refused while the first is still open, although ordinary handles remain;
    // only closing the first makes way for it.
    EXPECT_EQ(files.createFile("b.txt"), file_refusal::tooManyOpen);
    EXPECT_EQ(files.closeFile(first), 0);
    const int16_t second = files.createFile("b.txt");
    EXPECT_GE(second, 0) << "free again after the close";
    EXPECT_EQ(files.closeFile(second), 0);
    // Nothing was written to either file, so each close cuts the old content down to zero bytes.
    EXPECT_EQ(contents(native), (std::map<std::string, std::string>{{"a.txt", ""}, {"b.txt", ""}}));
}

TEST(FilePolicy, TheRunningViewerIsRefusedAndNothingOfItIsOpened) {
    MemoryFiles files;
    files.system().native.nodes["viewer.exe"] = {oldContent};
    EXPECT_EQ(files.createFile("viewer.exe"), file_refusal::runningViewer);
    // openFile must refuse as well, because the viewer tries it whenever createFile fails.
    EXPECT_EQ(files.openFile("viewer.exe"), file_refusal::runningViewer);
    EXPECT_STREQ(files.describeFailure(file_refusal::runningViewer), "it is this viewer, which is running");
    EXPECT_EQ(contents(files.system().native), (std::map<std::string, std::string>{{"viewer.exe", oldContent}}));
    EXPECT_EQ(files.system().native.temporaries, 0);
}

TEST(FilePolicy, AfterAFailedWriteNothingMoreGoesOut) {
    MemoryFiles files;
    files.system().native.writeRoom = 3;
    const int16_t handle = files.createFile("part.txt");
    ASSERT_GE(handle, 0);
    const auto bytes = reinterpret_cast<const uint8_t*>("abcdef");
    EXPECT_EQ(files.writeFile(handle, bytes, 6), MemoryNative::diskFull);
    // With room again the system itself would accept the bytes, so the second refusal shows that
    // the policy remembers the first failure.
    files.system().native.writeRoom.reset();
    EXPECT_EQ(files.writeFile(handle, bytes, 6), MemoryNative::diskFull) << "the first failure, again";
    EXPECT_EQ(files.system().native.nodes.at("part.txt").content, "abc");
    // Returns 0 although the write failed: the close did its work, which here includes removing
    // the incomplete new file. The caller has to keep the write's own result.
    EXPECT_EQ(files.closeFile(handle), 0);
    EXPECT_EQ(files.system().native.nodes.count("part.txt"), 0u);
}

TEST(FilePolicy, PrinterPortsInAnyLetterCaseGoToThePrinterAndItsFailureIsTold) {
    // 0 means that the name is no port. The whole name has to match, so a trailing space, a colon
    // or an extension makes it an ordinary file name.
    const std::pair<const char*, int> names[] = {
        {"LPT1", 1}, {"lpt1", 1}, {"Lpt2", 2}, {"lPT2", 2}, {"LPT3", 0}, {"LPT", 0},
        {"LPT1 ", 0}, {"LPT1:", 0}, {"lpt1.txt", 0}, {"PRN", 0}, {"", 0},
    };
    for (const auto& [name, port] : names) EXPECT_EQ(printerPortNumber(name), port) << '"' << name << '"';

    MemoryFiles files;
    EXPECT_EQ(writeAsTheViewer(files, "lpt2").reason, "");
    files.system().native.printerTakesNothing = true;
    EXPECT_EQ(writeAsTheViewer(files, "LPT1").reason, "the printer took nothing");
    // The second job ends in "[done]" too: its writes succeeded, and the refusal comes from
    // finishPrinter's result.
    EXPECT_EQ(files.system().native.printed, "[LPT2]" + document + "[done][LPT1]" + document + "[done]");
    EXPECT_TRUE(files.system().native.nodes.empty()) << "no file named like a port";
}

TEST(FilePolicy, OpenNamesAreLimitedAndAClosedOneIsFreeAgain) {
    MemoryFiles files;
    const MemoryNative& native = files.system().native;
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_GE(files.createFile(name), 0) << name;
    EXPECT_EQ(files.createFile("e"), file_refusal::tooManyOpen);
    EXPECT_STREQ(files.describeFailure(file_refusal::tooManyOpen), "too many files open");
    // The refusal has to come before anything is created, or an empty file would be left behind.
    EXPECT_EQ(native.nodes.count("e"), 0u);
    // Handles 7 and -1 lie outside the four open ones and must be refused without reaching a File.
    EXPECT_EQ(files.writeFile(7, reinterpret_cast<const uint8_t*>("x"), 1), file_refusal::notOpen);
    EXPECT_EQ(files.closeFile(-1), file_refusal::notOpen);
    EXPECT_EQ(files.closeFile(2), 0);
    EXPECT_EQ(files.closeFile(2), file_refusal::notOpen) << "closed twice";
    EXPECT_GE(files.createFile("e"), 0);
    EXPECT_EQ(native.nodes.count("e"), 1u);
}

}  // namespace
}  // namespace selfdoc
