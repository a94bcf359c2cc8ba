// The selfdoc-pack command line, run as a user runs it: the real built binaries on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc {
namespace {

namespace fs = std::filesystem;

// Packs small documents with the built selfdoc-pack in a scratch folder, then inspects exit
// status, both output streams and the files left behind. The fixture passes command lines to the
// program runner and returns an Outcome; many tests then feed the packed viewer back through
// --extract or --info to see what it carries. The cases expect status 0 for success, 2 for a
// command line that makes no sense, and 1 for an input, viewer or output that cannot be used, as
// well as for a check that found something to attend to. The tool, the stub and the finished
// viewer are taken from the build folder, so they must be built first.
const std::string buildDir = SELFDOC_BUILD_DIR;
const std::string packTool = buildDir + "/selfdoc-pack";
// A viewer that carries no document yet: packing can fill it, while --extract and --info refuse
// it.
const std::string stub = buildDir + "/selfdoc-stub";

using test::readFile;

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a program is started on it. Binary mode and std::string keep CR, LF and NUL as given. An
// existing file is replaced.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a finished run left: its exit status, or -1 if it has none, and the text of the two
// streams.
struct Outcome {
    int status;
    std::string out, err;
};

// A scratch folder, and programs run with standard input from a string.
class PackCommand : public ::testing::Test {
protected:
    // With a stdoutPath the program's standard output goes to that file, which lets a test put a
    // full device under it.
    Outcome run(const std::string& program, const std::vector<std::string>& arguments, const std::string& input = "",
            const std::string& stdoutPath = "") {
        std::vector<std::string> command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        test::RunOptions options;
        options.input = input;
        options.outputFile = stdoutPath;
        const test::ProgramRun ran = test::runProgram(command, options);
        // A run without an exit status becomes -1, which no test expects, so it fails the
        // comparison instead of passing for a success.
        return {ran.status.value_or(-1), ran.standardOutput, ran.standardError};
    }
    Outcome pack(const std::vector<std::string>& arguments, const std::string& input = "") {
        return run(packTool, arguments, input);
    }

    // Files in the scratch folder but the hidden ones, which the pack tool's own start with .selfdoc.
    std::vector<std::string> files() const {
        // Because names starting with .selfdoc are kept, a temporary file the tool forgot to
        // remove makes the comparison of a folder's contents fail.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string()[0] != '.' || entry.path().filename().string().rfind(".selfdoc", 0) == 0)
                names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, and the tests compare with sorted lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }

    // Packs `input`, written to doc.txt, with `options` into the file "viewer" from the stub.
    Outcome packText(const std::string& input, std::vector<std::string> options) {
        // Each call overwrites doc.txt and "viewer", so a test that wants to compare two results
        // has to move the first one away. The input's name stays the same, and with it the title a
        // viewer takes from it by default.
        writeFile(dir / "doc.txt", input);
        for (const std::string& a : {std::string("--viewer"), stub, at("doc.txt"), std::string("-o"), at("viewer")})
            options.push_back(a);
        return pack(options);
    }

    // Must be declared before dir, which is initialised from it: members are constructed in the
    // order of their declaration. GoogleTest builds a new fixture for each test, so both are made
    // anew each time.
    test::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
};

TEST_F(PackCommand, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        // Status, standard output and standard error are checked together: help that was asked for
        // is a result, so standard error stays empty. The rfind call with position 0 returns 0
        // only if the text begins with that line.
        const Outcome r = pack({option});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("Usage: selfdoc-pack [OPTIONS] INPUT -o OUTPUT\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--encoding"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    const Outcome r = pack({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("selfdoc-pack ") + SELFDOC_VERSION + "\n");
}

// For each wrong command line the exit status is 2, the complaint and the hint about --help go to
// standard error, standard output stays empty, and the folder still holds doc.txt alone.
TEST_F(PackCommand, BadUsageExitsTwoAndWritesNothing) {
    writeFile(dir / "doc.txt", "text\n");
    const std::string doc = at("doc.txt"), out = at("out");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The limits are tried just outside: 81 columns for --tabs and 81 characters for a title,
    // where 80 is the most. The messages are compared as beginnings, so an entry may stop early,
    // as the one about the title's first character does.
    const Case cases[] = {
        {{}, "no INPUT given"},
        {{doc}, "no OUTPUT given (use -o OUTPUT)"},
        {{doc, "-o"}, "option '-o' needs a value"},
        {{"--bogus", doc, "-o", out}, "unknown option '--bogus'"},
        {{"-x", doc, "-o", out}, "unknown option '-x'"},
        {{doc, at("other"), "-o", out}, "more than one file given: '" + at("other") + "'"},
        {{"--encoding", "koi8", doc, "-o", out}, "unknown encoding 'koi8' (use auto, utf-8, cp437, latin1 or cp1252)"},
        {{"--tabs", "81", doc, "-o", out}, "--tabs takes a number of columns from 0 to 80, not '81'"},
        {{"--from", "html", doc, "-o", out}, "unknown format 'html'"},
        {{"--extract", stub, "--tabs", "4"}, "--tabs has no use with --extract"},
        {{"--replace", "ab", doc, "-o", out}, "--replace takes one character, not 'ab'"},
        {{"--replace", "\xE4\xB8\xAD", doc, "-o", out}, "--replace U+4E2D (\xE4\xB8\xAD): CHAR must itself have a glyph"},
        {{"-t", std::string(81, 't'), doc, "-o", out}, "the title is 81 characters; at most 80 fit on the title row"},
        {{"-t", "\xE4\xB8\xAD", doc, "-o", out}, "the title, character 1: U+4E2D"},
        {{doc, "-o", "-"}, "a viewer is not written to standard output: name a file with -o"},
        {{doc, "-o", doc}, "OUTPUT is INPUT itself"},
        {{"--check", "--info", doc}, "--check and --info cannot be used together"},
        {{"--check", doc, "-o", out}, "-o has no use with --check"},
        {{"--info", stub, "-o", out}, "-o has no use with --info"},
        {{"--extract", stub, "--title", "t"}, "--title has no use with --extract"},
        {{"--extract"}, "no VIEWER given"},
        {{"--check=yes", doc}, "--check takes no value"},
    };
    for (const Case& c : cases) {
        const Outcome r = pack(c.arguments);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.rfind("selfdoc-pack: " + c.message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Try 'selfdoc-pack --help' for more information.\n"), std::string::npos);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(files(), std::vector<std::string>{"doc.txt"}) << c.message;
    }
    // One case names doc.txt as both input and output; its content must have survived that too.
    EXPECT_EQ(readFile(dir / "doc.txt"), "text\n");
}

TEST_F(PackCommand, PackedViewerCarriesTheTextThatExtractGivesBack) {
    // CR and LF are left out because they would be read as line ends. The other 254 values must
    // come back unchanged, NUL and TAB included.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') everyByte += char(b);
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string input;
        std::string text;
    };
    // The expected text is CP437 with CR LF, whatever the input was. In the UTF-8 case the byte
    // order mark is dropped, the three box characters become C9 CD BB, the i with diaeresis
    // becomes 8B, the smiley becomes 01, and the missing last line end is added. The first case
    // needs --tabs 0 so that the TAB byte stays as it is.
    const Case cases[] = {
        {"every byte, cp437 with CR LF", {"--encoding", "cp437", "--tabs", "0"}, everyByte + "\r\n" + everyByte + "\r\n",
         everyByte + "\r\n" + everyByte + "\r\n"},
        {"UTF-8 with LF, auto", {}, "\xEF\xBB\xBF\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 na\xC3\xAFve\n\xE2\x98\xBA",
         "\xC9\xCD\xBB na\x8Bve\r\n\x01\r\n"},
        {"a lone CR and a missing last line end", {}, "one\rtwo", "one\r\ntwo\r\n"},
        {"with a replacement", {"--replace", "?"}, "\xE4\xB8\xAD 5\n", "? 5\r\n"},
        {"an empty document", {}, "", ""},
    };
    for (const Case& c : cases) {
        const Outcome packed = packText(c.input, c.options);
        ASSERT_EQ(packed.status, 0) << c.what << ": " << packed.err;
        // Joining both streams checks in one step that a successful pack of these inputs says
        // nothing at all.
        EXPECT_EQ(packed.out + packed.err, "");
        // The output has to be runnable by its owner, as it is started further down with --raw.
        EXPECT_NE(fs::status(dir / "viewer").permissions() & fs::perms::owner_exec, fs::perms::none);

        // The carried text is read back in three ways, to standard output, to a file and by the
        // viewer itself, and they must agree byte for byte.
        const Outcome extracted = pack({"--extract", at("viewer")});
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        EXPECT_EQ(extracted.out, c.text) << c.what;
        EXPECT_EQ(pack({"--extract", at("viewer"), "-o", at("copy.txt")}).status, 0);
        EXPECT_EQ(readFile(dir / "copy.txt"), c.text) << c.what;
        // The packed viewer itself writes the text as carried.
        const Outcome shown = run(at("viewer"), {"--raw"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out, c.text) << c.what;
    }
}

TEST_F(PackCommand, PackingTellsTheAuthorWhatDoesNotShowAsWritten) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string input;
        std::string said;  // on standard error, after the file's name
    };
    const Case cases[] = {
        {"colour codes that read as numbers", {}, "Scan (~13GB)\ntakes ~10 minutes\n",
         ":1:7: warning: ~13 reads as a tilde before a number, but it is a colour code: it hides '~13' and colours "
         "what follows cyan on blue; write ~~13 to show it, or pack with --from plain if the file has no markup (2 "
         "such places; --check lists each)\n"},
        {"none as plain text", {"--from", "plain"}, "Scan (~13GB)\ntakes ~10 minutes\n", ""},
        {"typographic punctuation", {}, "it\xE2\x80\x99s \xE2\x80\x94 done\n",
         ":1:3: note: 2 characters without a glyph in code page 437 take their ASCII spelling: the first, U+2019 "
         "(\xE2\x80\x99), becomes '; --strict makes them errors\n"},
        {"text beyond the view's reach", {}, std::string(1200, 'x') + "\n",
         ":1:1101: warning: the view scrolls at most 1020 bytes right: the line is never shown from here on (only "
         "a marker jump reaches it)\n"},
    };
    for (const Case& c : cases) {
        const Outcome packed = packText(c.input, c.options);
        EXPECT_EQ(packed.status, 0) << c.what;
        // Compares the whole of standard error, so an entry with nothing to say also proves that
        // no other message appears.
        EXPECT_EQ(packed.err, c.said.empty() ? "" : "selfdoc-pack: " + at("doc.txt") + c.said) << c.what;
    }
    writeFile(dir / "doc.txt", "it\xE2\x80\x99s\n");
    // The apostrophe that was a note above is an error under --strict: no replacement is made and
    // the exit status is 1.
    const Outcome strict = pack({"--strict", "--viewer", stub, at("doc.txt"), "-o", at("strict")});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find(":1:3: U+2019 (\xE2\x80\x99) has no glyph in code page 437"), std::string::npos);
}

TEST_F(PackCommand, ExtractedAsUtf8ItPacksBackIntoTheSameViewer) {
    // Built as a string of one character, because adding a literal with a NUL in it would stop at
    // the NUL and lose it.
    const std::string nul(1, '\0');
    // Holds what is easily lost on the way through UTF-8: box characters, an accented letter, the
    // control codes 01 and 7F that have glyphs, an escaped tilde, a marker and a NUL.
    const std::string text = "~1E\xC9\xCD\xBB caf\x82 \x01\x7F ~~ ~#1\r\na" + nul + "b\r\n";
    ASSERT_EQ(packText(text, {"--encoding", "cp437"}).status, 0);
    const Outcome utf8 = pack({"--extract", "--encoding", "utf-8", at("viewer")});
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    // UTF-8 output ends its lines with LF alone. Bytes 01 and 7F come out as the characters of
    // their glyphs, but NUL stays a NUL byte, and markup is passed through untouched.
    EXPECT_EQ(utf8.out, "~1E\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 caf\xC3\xA9 \xE2\x98\xBA\xE2\x8C\x82 ~~ ~#1\na" + nul + "b\n");
    // Moved aside because the next packText writes to the same name. Comparing the two files whole
    // covers title and line table as well as the text.
    fs::rename(dir / "viewer", dir / "first");
    EXPECT_EQ(packText(utf8.out, {"--encoding", "utf-8"}).status, 0);
    EXPECT_EQ(readFile(dir / "viewer"), readFile(dir / "first"));
    // An encoding that packing accepts for its input can still be refused here: extracting as
    // latin1 is a usage error.
    EXPECT_EQ(pack({"--extract", "--encoding", "latin1", at("viewer")}).status, 2);
}

TEST_F(PackCommand, ExtractAndInfoReadTheViewerOfEveryTarget) {
    writeFile(dir / "doc.txt", "~#1marked\r\nplain\r\n");
    // One document goes through each kind of output file, and the same two commands must read it
    // back from all of them.
    const struct {
        const char* target;
        const char* viewer;
    } targets[] = {{"unix", "viewer"},          {"linux-x86_64", "viewer-x86"}, {"linux-aarch64", "viewer-arm"},
                   {"dos", "VIEWER.COM"},        {"html", "viewer.html"},        {"windows-x86_64", "viewer.exe"}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.target);
        // The Linux stubs may not have been built. Skipping just those targets keeps the others
        // tested.
        if (std::string(t.target).starts_with("linux-") && !fs::exists(buildDir + "/stubs/" + t.target)) continue;
        // No --viewer is given, so the tool has to find the right one for the target by itself.
        const Outcome packed = pack({"--target", t.target, "-t", "Both", at("doc.txt"), "-o", at(t.viewer)});
        ASSERT_EQ(packed.status, 0) << packed.err;
        const Outcome extracted = pack({"--extract", at(t.viewer)});
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        EXPECT_EQ(extracted.out, "~#1marked\r\nplain\r\n");
        const Outcome info = pack({"--info", at(t.viewer)});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_TRUE(info.out.starts_with("title: Both\n")) << info.out;
    }
}

// A DOS viewer too large for a .COM program is written as an MZ program, and the tool says so.
TEST_F(PackCommand, ADosViewerTooLargeForACOMProgramIsAnMzProgram) {
    // 740 lines of 80 bytes are 59200 bytes of text, and 741 table entries of 2 bytes add 1482.
    // The sum of 60682 is still below the 62219 the data space holds, so the document is accepted
    // and only the form of the program changes.
    const struct {
        size_t lines;
        bool exe;
    } cases[] = {{10, false}, {740, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines of 80 bytes");
        std::string text;
        // 78 letters and CR LF make 80 bytes. The letter changes from line to line, so lost or
        // swapped neighbouring lines would show in the extracted text.
        for (size_t k = 0; k < c.lines; ++k) text += std::string(78, char('a' + k % 26)) + "\r\n";
        writeFile(dir / "doc.txt", text);
        const Outcome packed = pack({"--target", "dos", at("doc.txt"), "-o", at("VIEWER")});
        ASSERT_EQ(packed.status, 0) << packed.err;
        // An MZ program starts with these two letters. The comparison works both ways: the small
        // viewer must not have them.
        EXPECT_EQ(readFile(dir / "VIEWER").starts_with("MZ"), c.exe);
        EXPECT_EQ(packed.out.find("written as an MZ program") != std::string::npos, c.exe) << packed.out;
        EXPECT_EQ(pack({"--extract", at("VIEWER")}).out, text);
    }
}

// A Linux target takes a stub of its own machine only: another's is refused, and nothing is written.
TEST_F(PackCommand, ALinuxTargetTakesOnlyAStubOfItsMachine) {
    const std::string x86 = buildDir + "/stubs/linux-x86_64/selfdoc-stub";
    const std::string arm = buildDir + "/stubs/linux-aarch64/selfdoc-stub";
    // Both stubs are needed, since each target is also tried with the other machine's.
    if (!fs::exists(x86) || !fs::exists(arm)) GTEST_SKIP() << "the static stubs are not built (musl-dev, the cross compiler)";
    writeFile(dir / "doc.txt", "text\r\n");
    const struct {
        const char* target;
        std::string viewer;  // empty: the target's own stub, found beside the tool
        int status;
        // For the successful cases this is empty, and find returns 0 for an empty string, so the
        // search below then demands nothing.
        const char* says;
    } cases[] = {
        {"linux-x86_64", "", 0, ""},
        {"linux-aarch64", "", 0, ""},
        {"linux-aarch64", x86, 1, "is a 64-bit x86-64 program, not a 64-bit aarch64 one"},
        {"linux-x86_64", arm, 1, "is a 64-bit aarch64 program, not a 64-bit x86-64 one"},
        {"linux-x86_64", at("doc.txt"), 1, "is not a Linux program (ELF) for x86-64"},
        {"sparc", "", 2, "unknown target 'sparc' (use linux-x86_64, linux-aarch64, unix, dos, html, windows-x86_64)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.viewer);
        // A file left by the case before would make the check for a written output meaningless.
        fs::remove(dir / "out");
        std::vector<std::string> arguments{"--target", c.target, at("doc.txt"), "-o", at("out")};
        if (!c.viewer.empty()) arguments.insert(arguments.end(), {"--viewer", c.viewer});
        const Outcome packed = pack(arguments);
        EXPECT_EQ(packed.status, c.status) << packed.err;
        EXPECT_NE(packed.err.find(c.says), std::string::npos) << packed.err;
        EXPECT_EQ(fs::exists(dir / "out"), c.status == 0);
    }
}

TEST_F(PackCommand, StandardInputAndThePackedViewerBesideTheTool) {
    // No --viewer: the selfdoc beside the tool, which already carries the manual.
    const Outcome packed = pack({"--title=From a pipe", "-o", at("viewer"), "--", "-"}, "piped\n");
    ASSERT_EQ(packed.status, 0) << packed.err;
    // The document goes into space the viewer already has, so packing does not change the file's
    // size.
    EXPECT_EQ(fs::file_size(dir / "viewer"), fs::file_size(buildDir + "/selfdoc"));
    const Outcome info = pack({"--info", at("viewer")});
    EXPECT_EQ(info.status, 0);
    // "piped" and CR LF are 7 bytes. The line count is 2 because the table has a closing entry for
    // the end of the text; two entries of 2 bytes make 7 + 4 = 11, and 62219 - 11 = 62208 stay
    // free.
    EXPECT_EQ(info.out,
              "title: From a pipe\n"
              "textLength: 7\n"
              "lineCount: 2 (1 line)\n"
              "markers: none\n"
              "free: 62208 of 62219 bytes (text and line table take 11)\n");
    // Packing into a packed viewer replaces its document.
    writeFile(dir / "notes.txt", "~#1 one\nsecond ~#2\n");
    // Viewer and output may be the same file, unlike input and output. The old title goes with the
    // old document: the new one is the input's file name.
    ASSERT_EQ(pack({"--viewer", at("viewer"), at("notes.txt"), "-o", at("viewer")}).status, 0);
    EXPECT_EQ(pack({"--extract", at("viewer")}).out, "~#1 one\r\nsecond ~#2\r\n");
    // The text is 9 + 12 = 21 bytes and three table entries add 6, which gives 27. A marker at the
    // first byte is listed, but without a key.
    EXPECT_EQ(pack({"--info", at("viewer")}).out,
              "title: notes.txt\n"
              "textLength: 21\n"
              "lineCount: 3 (2 lines)\n"
              "markers: 2\n"
              "  1:1  marker 1  no key (the document's first byte)\n"
              "  2:8  marker 2  F2\n"
              "free: 62192 of 62219 bytes (text and line table take 27)\n");
}

TEST_F(PackCommand, BadDocumentsExitOneWithTheirPlace) {
    writeFile(dir / "cjk.txt", "fine\nan \xE4\xB8\xAD here\n");
    // A lone E9 at the end of a line is not valid UTF-8. The case asks for UTF-8 by name, so this
    // is an error and not a reason to try another encoding.
    writeFile(dir / "latin1.txt", "caf\xE9\n");
    // With CR LF this is 62216 bytes of text, and two table entries bring it to 62220, one more
    // than there is room for.
    writeFile(dir / "big.txt", std::string(62214, 'x') + "\n");
    fs::create_directory(dir / "folder");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a tool
    // that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    {
        // 2 GB, sparse: reading stops at the limit.
        std::ofstream huge(dir / "huge.txt");
        // Writing one byte at the last position gives the file its full size without filling the
        // disk. The cast matters, as 2 << 30 does not fit a 32-bit int.
        huge.seekp((std::streamoff(2) << 30) - 1);
        huge.put('\n');
    }
    struct Case {
        std::vector<std::string> options;
        std::string input;
        std::string message;
    };
    // Messages begin with the file's name, so at(c.message) below puts the folder's path in front
    // and yields the full path the tool prints.
    const Case cases[] = {
        {{}, "cjk.txt", "cjk.txt:2:4: U+4E2D (\xE4\xB8\xAD) has no glyph in code page 437\n"},
        {{"--encoding", "utf-8"}, "latin1.txt", "latin1.txt:1:4: not UTF-8 (byte E9)"},
        {{}, "big.txt", "big.txt: the document is too large: 62216 bytes of text in 1 line"},
        {{}, "huge.txt", "huge.txt: the document is too large: it holds more than 248863 bytes"},
        {{}, "folder", "folder: is a directory\n"},
        {{}, "fifo", "fifo: is a FIFO, not a regular file (use - to read standard input)\n"},
        {{}, "missing.txt", "missing.txt: No such file or directory\n"},
    };
    // An output from before must survive each failure, which is compared after every case.
    writeFile(dir / "out", "the old output");
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        for (const std::string& a : {std::string("--viewer"), stub, at(c.input), std::string("-o"), at("out")})
            arguments.push_back(a);
        const Outcome r = pack(arguments);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err.rfind("selfdoc-pack: " + at(c.message), 0), 0u) << r.err;
        EXPECT_EQ(readFile(dir / "out"), "the old output") << c.message;
    }
    // Besides the inputs and the old output nothing may remain, in particular no half-written
    // temporary file.
    EXPECT_EQ(files(), (std::vector<std::string>{"big.txt", "cjk.txt", "fifo", "folder", "huge.txt", "latin1.txt", "out"}));
}

TEST_F(PackCommand, OutputIsWrittenWholeOrNotAtAll) {
    writeFile(dir / "doc.txt", "text\n");
    writeFile(dir / "out", "the old output");
    fs::create_directory(dir / "folder");
    struct Case {
        std::string output;
        std::string message;
    };
    // Three outputs that cannot be written: a missing folder, a folder in place of a file, and a
    // device, which is refused for what it is before its lack of space matters.
    const Case cases[] = {
        {at("no-such-folder/out"), "cannot write there: No such file or directory (its folder must exist)"},
        {at("folder"), "is a directory"},
        {"/dev/full", "is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        const Outcome r = pack({"--viewer", stub, at("doc.txt"), "-o", c.output});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "selfdoc-pack: " + c.output + ": " + c.message + "\n");
    }
    // A viewer that cannot be used leaves the existing output as it was.
    const Outcome r = pack({"--viewer", at("doc.txt"), at("doc.txt"), "-o", at("out")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(dir / "out"), "the old output");
    EXPECT_EQ(files(), (std::vector<std::string>{"doc.txt", "folder", "out"}));
    // A full device under standard output is an error, not silence.
    ASSERT_EQ(pack({"--viewer", stub, at("doc.txt"), "-o", at("viewer")}).status, 0);
    // Writes to /dev/full fail with "no space left". Output may sit in a buffer until the end, so
    // the tool must also notice an error that appears only when the buffer is flushed.
    const Outcome full = run(packTool, {"--extract", at("viewer")}, "", "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "selfdoc-pack: standard output: No space left on device\n");
}

TEST_F(PackCommand, ViewersWithoutAUsableDataSpaceAreRefused) {
    const std::string stubBytes = readFile(stub);
    writeFile(dir /"doc.txt", "text\n");
    ASSERT_EQ(pack({"--viewer", stub, at("doc.txt"), "-o", at("packed")}).status, 0);
    const std::string packed = readFile(dir / "packed");
    // The data space is found by its marker, wherever the executable has it; the broken copies
    // below are made relative to this position.
    const size_t space = packed.find("\x7FSELFDOC-SPACE\x1A");
    ASSERT_NE(space, std::string::npos);
    // Keeps the marker but only 1000 bytes from there on, so the space is found and then turns out
    // too short.
    writeFile(dir / "truncated", packed.substr(0, space + 1000));
    // Two whole viewers in one file hold two markers, which leaves it open which space is meant.
    writeFile(dir / "twice", packed + packed);
    // Just one byte is changed, so marker and size stay right and the refusal has to come from
    // checking the line table.
    std::string damaged = packed;
    damaged[space + 0x0CF1] = char(0x7F);  // lineCount 127: the table's last entry is not the end
    writeFile(dir / "damaged", damaged);
    struct Case {
        std::string viewer;
        std::string message;
    };
    // The cases fail at different depths: no data space, a space cut short, more than one, one
    // without a document, and one whose document contradicts itself.
    const Case cases[] = {
        {at("doc.txt"), "not a selfdoc viewer: it holds no data space"},
        {at("truncated"), "not a usable selfdoc viewer: its data space is cut short"},
        {at("twice"), "not a usable selfdoc viewer: it holds 2 data space markers, not one"},
        {stub, "this viewer carries no document (make one with selfdoc-pack)"},
        {at("damaged"), "its document is damaged: the line table does not end at the end of the text"},
    };
    for (const Case& c : cases) {
        // Both reading modes must refuse the viewer with the same message, and neither may print
        // part of a result first.
        for (const char* mode : {"--extract", "--info"}) {
            const Outcome r = pack({mode, c.viewer});
            EXPECT_EQ(r.status, 1) << mode << " " << c.viewer;
            EXPECT_EQ(r.err, "selfdoc-pack: " + c.viewer + ": " + c.message + "\n");
            EXPECT_EQ(r.out, "");
        }
    }
    // Packing needs a data space, not a document: the stub takes one, a damaged viewer too.
    for (const std::string& viewer : {at("doc.txt"), at("truncated"), at("twice")})
        EXPECT_EQ(pack({"--viewer", viewer, at("doc.txt"), "-o", at("new")}).status, 1) << viewer;
    EXPECT_EQ(pack({"--viewer", at("damaged"), at("doc.txt"), "-o", at("new")}).status, 0);
    // The old, damaged document is gone: what comes back is the new text.
    EXPECT_EQ(pack({"--extract", at("new")}).out, "text\r\n");
}

TEST_F(PackCommand, CheckReportsFindingsAndExitsOneForThem) {
    writeFile(dir / "clean.txt", "Intro\n~#1 Part one\nPlain ~~ text\n");
    writeFile(dir / "bad.txt", "Price ~5 each\n\tindented\n");
    const Outcome clean = pack({"--check", at("clean.txt")});
    EXPECT_EQ(clean.status, 0);
    // The numbers add up as when packing: 7 + 14 + 15 = 36 bytes with CR LF, plus four table
    // entries of 2 bytes, gives 44. Notes alone leave the exit status at 0.
    EXPECT_EQ(clean.out, at("clean.txt") + ":2:1: note: marker '1', reached with F1\n" + at("clean.txt") +
                             ": note: 36 bytes of text in 3 lines take 44 of the 62219 bytes the data space holds "
                             "for text and line table: 62175 free\n0 errors, 0 warnings, 2 notes\n");
    // Options may follow the "-", and messages name the input <stdin>. --tabs 0 leaves the TAB in
    // the text, so the check has one to report.
    const Outcome bad = pack({"--check", "-", "--encoding", "utf-8", "--tabs", "0"}, readFile(dir / "bad.txt"));
    // Warnings are enough for status 1, even without an error.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out,
              "<stdin>:1:7: warning: this tilde shows nothing: one hex digit, '5', follows it, then a space, which "
              "makes no colour code; write ~~ for a tilde\n"
              "<stdin>:2:1: warning: a TAB is shown as the glyph '\xE2\x97\x8B', not as spaces\n"
              "<stdin>: note: 26 bytes of text in 2 lines take 32 of the 62219 bytes the data space holds for text and "
              "line table: 62187 free\n"
              "0 errors, 2 warnings, 1 note\n");
    EXPECT_EQ(bad.err, "");
    // Errors come first, whatever their place.
    const Outcome both = pack({"--check", "-", "--encoding", "utf-8"}, "Price ~5 each\n\xE4\xB8\xAD\n");
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out.rfind("<stdin>:2:1: error: U+4E2D", 0), 0u) << both.out;
    EXPECT_NE(both.out.find("\n1 error, 1 warning, 1 note\n"), std::string::npos) << both.out;
    // A check only reports: the folder still holds just the two inputs.
    EXPECT_EQ(files(), (std::vector<std::string>{"bad.txt", "clean.txt"}));
}

}  // namespace
}  // namespace selfdoc
