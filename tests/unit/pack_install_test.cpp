// Installation: cmake --install puts both programs in bin/ and their manual pages in
// share/man/man1, and the installed pack tool finds the installed viewer by itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pack/reading/document_source.h"
#include "tests/support/files.h"

namespace selfdoc {
namespace {

namespace fs = std::filesystem;

// Both paths come from macros that the build has to define. The build folder is what gets
// installed, and the source folder supplies the originals to compare with.
const fs::path buildDir = SELFDOC_BUILD_DIR;
const fs::path sourceDir = SELFDOC_SOURCE_DIR;

// Binary mode keeps CR LF and other bytes as they are on disk. A file that cannot be opened gives
// an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cmake that configured the build folder.
std::string cmakeOfBuild() {
    // The cache stores lines of the form NAME:TYPE=VALUE, so what follows the key is the full path
    // of the program.
    std::ifstream cache(buildDir / "CMakeCache.txt");
    const std::string key = "CMAKE_COMMAND:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    // Without a cache entry the name is left for the shell to find on PATH.
    return "cmake";
}

// Single quotes keep spaces and shell characters in a path literal. The path itself must not
// contain a single quote, which would end the word early.
std::string shellWord(const fs::path& path) { return "'" + path.string() + "'"; }

// std::system returns a wait status, not an exit code, so it is decoded first. A command that did
// not exit normally gives -1, which cannot be mistaken for success.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test a fresh directory to install into, so the run neither needs nor touches a
// system-wide installation.
class PackInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so it needs a modifiable string,
        // and pattern is the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "selfdoc-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        prefix = pattern;
    }
    // Packed and extracted files are written below the prefix too, so one call removes them all.
    void TearDown() override { fs::remove_all(prefix); }
    fs::path prefix;
};

TEST_F(PackInstall, InstallsProgramsAndManualPagesThatWorkTogether) {
    // --prefix redirects the install to the temporary directory. The output is discarded, but
    // errors still reach the test log.
    ASSERT_EQ(shell(shellWord(cmakeOfBuild()) + " --install " + shellWord(buildDir) + " --prefix " + shellWord(prefix) +
                    " > /dev/null"),
              0);
    for (const char* program : {"bin/selfdoc", "bin/selfdoc-pack"}) {
        EXPECT_NE(fs::status(prefix / program).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
    }
    for (const char* page : {"selfdoc.1", "selfdoc-pack.1"})
        EXPECT_EQ(readFile(prefix / "share/man/man1" / page), readFile(sourceDir / "man" / page)) << page;

    // The installed viewer carries the manual; the installed pack tool copies it without --viewer.
    const fs::path out = prefix / "extracted.txt";
    ASSERT_EQ(shell(shellWord(prefix / "bin/selfdoc-pack") + " --extract " + shellWord(prefix / "bin/selfdoc") + " -o " +
                    shellWord(out)),
              0);
    // The manual is normalised before comparing because extracted text has CR LF line ends,
    // whatever ends the source file uses.
    EXPECT_EQ(readFile(out), normaliseLineEnds(readFile(sourceDir / "content/manual.txt")));
    std::ofstream(prefix / "doc.txt") << "installed\n";
    // The commands run inside the prefix with a relative program path. They are joined with &&, so
    // a failed step gives a non-zero status.
    ASSERT_EQ(shell("cd " + shellWord(prefix) + " && bin/selfdoc-pack doc.txt -o mine && bin/selfdoc-pack --extract mine -o " +
                    shellWord(out)),
              0);
    EXPECT_EQ(readFile(out), "installed\r\n");
    // Every other target's stub is installed where the installed pack tool finds it.
    for (const char* target : {"dos", "html", "windows-x86_64"}) {
        // The shell checks below do not print the target, so the trace adds it to a failure.
        SCOPED_TRACE(target);
        // Each target must produce the same text, so a leftover file from the previous round would
        // look like a correct result.
        fs::remove(out);
        ASSERT_EQ(shell("cd " + shellWord(prefix) + " && bin/selfdoc-pack --target " + target +
                        " doc.txt -o mine.other && bin/selfdoc-pack --extract mine.other -o " + shellWord(out)),
                  0);
        EXPECT_EQ(readFile(out), "installed\r\n");
    }
    EXPECT_TRUE(fs::exists(prefix / "libexec/selfdoc/html/selfdoc.html-FONT-LICENCE.txt"));
}

// Checks the pages in the source folder, so it needs no installation and no fixture.
TEST(PackManualPages, FormatWithoutWarnings) {
    if (shell("command -v groff > /dev/null") != 0) GTEST_SKIP() << "groff is not installed";
    for (const char* page : {"selfdoc.1", "selfdoc-pack.1"}) {
        // The process id keeps test processes that run at the same time from sharing a log.
        const fs::path log = fs::temp_directory_path() / ("selfdoc-man-" + std::to_string(getpid()) + ".log");
        // -ww turns on all warnings and -z suppresses the formatted page. A warning need not
        // change the exit status, so the log must be empty as well.
        EXPECT_EQ(shell("groff -man -Tutf8 -ww -z " + shellWord(sourceDir / "man" / page) + " 2> " + shellWord(log)), 0);
        EXPECT_EQ(readFile(log), "") << page;
        fs::remove(log);
    }
}

}  // namespace
}  // namespace selfdoc
