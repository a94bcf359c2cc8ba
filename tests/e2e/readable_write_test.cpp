// T on a real terminal gives back the text as this system reads it: UTF-8 with LF under a
// UTF-8 locale, the very text --extract --encoding utf-8 gives, which packs back into the same
// viewer; under the C locale, and to a device, the carried bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>

#include "tests/e2e/test_documents.h"
#include "tests/support/files.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

const std::string carried = "\xC9\xCD\xCD\xBB Ga\x89tan ~1Ecolour~07 and ~~ a tilde\r\n~#1a marker, \x01 and \x7F\r\n";

// Runs the viewer with the locale given, writes its text to `name` with T, and quits.
void writeWithT(const std::string& viewer, const TemporaryFolder& folder, const char* locale, const std::string& name) {
    TerminalOptions options = viewerTerminal(viewer);
    options.workingDirectory = folder.path();
    options.environment.push_back({"LC_ALL", locale});
    Terminal t(options);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    t.type("t");
    ASSERT_TRUE(t.waitForText(5, "  ENTER:")) << t.screenText();
    t.type(name);
    t.press(Key::enter);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText();
    t.press(Key::escape);
    ASSERT_EQ(t.waitExit(), 0) << t.standardError();
}

TEST(ReadableWrite, UnderAUtf8LocaleTWritesTheExtractedTextWhichPacksBackTheSame) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "notes", carried, "Notes");
    writeWithT(viewer, folder, "C.UTF-8", "written.txt");
    const RunResult extracted = runWithoutTerminal({packTool, "--extract", "--encoding", "utf-8", viewer});
    ASSERT_EQ(extracted.status, 0) << extracted.standardError;
    const std::string written = readFile(folder.file("written.txt"));
    EXPECT_EQ(written, extracted.standardOutput);
    EXPECT_EQ(written.find('\r'), std::string::npos) << "LF line ends";
    EXPECT_NE(written.find("Ga\xC3\xABtan"), std::string::npos) << written;

    const RunResult repacked = runWithoutTerminal({packTool, "--viewer", stubViewer, "--from", "markup", "--tabs", "0", "-t",
                                                   "Notes", "-o", folder.file("again"), folder.file("written.txt")});
    ASSERT_EQ(repacked.status, 0) << repacked.standardError;
    EXPECT_EQ(readFile(folder.file("again")), readFile(viewer)) << "the written text packs back into the same viewer";
}

TEST(ReadableWrite, UnderTheCLocaleAndToADeviceTWritesTheCarriedBytes) {
    TemporaryFolder folder;
    const std::string viewer = packedViewer(folder, "notes", carried, "Notes");
    writeWithT(viewer, folder, "C", "written.txt");
    EXPECT_EQ(readFile(folder.file("written.txt")), carried);

    // A pipe named on purpose is no file to read back as text: it gets the carried bytes too.
    const std::string pipe = folder.file("pipe"), piped = folder.file("piped");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread reader([&] { runWithoutTerminal({"sh", "-c", "cat \"$1\" > \"$2\"", "sh", pipe, piped}); });
    writeWithT(viewer, folder, "C.UTF-8", "pipe");
    reader.join();
    EXPECT_EQ(readFile(piped), carried);
}

}  // namespace
}  // namespace selfdoc::e2e
