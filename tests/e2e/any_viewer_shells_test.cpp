// A viewer for every machine run as a shell script: under dash, bash, busybox sh and zsh, as
// ./FILE and as sh FILE, the same screens as the static x86-64 viewer, cell for cell, on the
// shared scenarios; the aarch64 viewer it rebuilds, under qemu; and what it says and leaves where
// it cannot run or runs from an unusual place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/test_documents.h"
#include "tests/e2e/twin_terminals.h"
#include "tests/scenarios/scenario_checks.h"
#include "tests/scenarios/scenario_file.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

// A file name with a space, as authors name documents.
constexpr const char* anyName = "read me";

// How a shell is asked to run the file: as a command it runs (./FILE), or a script it reads
// (sh FILE); the file and its arguments follow.
struct Launch {
    // Becomes the tail of a test's name through scenarioInShellName, so it may hold only letters,
    // digits and underscores and must differ from the other entries.
    const char* name;
    // After `-c` and its script a shell takes the next word as $0 and the rest as "$@". So the
    // _dot entries run the appended file as a command, while the _sh entries hand the file itself
    // to the shell as its script.
    std::vector<std::string> command;
};
// With "./read me" and --version appended, dash_dot has $0 = "./read me" and $@ = "--version". The
// quotes inside the script keep the name's space from splitting it into two words.
const Launch launches[] = {
    {"dash_dot", {"dash", "-c", "\"$0\" \"$@\""}},   {"dash_sh", {"dash"}},
    {"bash_dot", {"bash", "-c", "\"$0\" \"$@\""}},   {"bash_sh", {"bash"}},
    {"busybox_dot", {"busybox", "sh", "-c", "\"$0\" \"$@\""}}, {"busybox_sh", {"busybox", "sh"}},
    {"zsh_dot", {"zsh", "-c", "\"$0\" \"$@\""}},     {"zsh_sh", {"zsh"}},
};

// `file` a path with a slash, as ./FILE is.
// Shown by the test framework for a failing test.
[[maybe_unused]] void PrintTo(const Launch& launch, std::ostream* out) { *out << launch.name; }

// The slash matters to the _dot launches: without one the shell would look the name up on PATH
// instead of in the working directory. The order is fixed as shell words, file, then arguments,
// since whatever follows the file reaches it as its own arguments.
std::vector<std::string> launched(const Launch& launch, const std::string& file, std::vector<std::string> arguments = {}) {
    std::vector<std::string> command = launch.command;
    command.push_back(file);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// The options start from viewerTerminal's for the command's first word, then the whole command
// takes over. `environment` replaces the list in those options rather than adding to it.
Terminal terminalFor(const std::vector<std::string>& command, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>> environment = {}) {
    TerminalOptions options = viewerTerminal(command.front());
    options.command = command;
    options.workingDirectory = folder;
    options.environment = std::move(environment);
    return Terminal(options);
}

// A folder of commands that stand in for the system's, put first on PATH.
class StandIns {
public:
    // The folder is made at once, because add() writes straight into it. It lies inside the
    // caller's temporary folder, which must outlive the runs that use it.
    explicit StandIns(const TemporaryFolder& folder) : path_(folder.file("stand-ins")) { fs::create_directories(path_); }
    // `script` is only the body; the #! line is put before it here. Adding a name again is meant
    // to replace the earlier command, which the tests use to change what uname says from one
    // machine to the next.
    void add(const std::string& name, const std::string& script) {
        writeFile(path_ + "/" + name, "#!/bin/sh\n" + script + "\n", true);
    }
    std::pair<std::string, std::string> pathVariable() const {
        const char* path = std::getenv("PATH");
        return {"PATH", path_ + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
    }
    // Prefixes the command with `env PATH=...`, so the changed PATH holds for this one run and not
    // for the test process. Calls nest: a command that itself begins with env keeps its own
    // settings, as rebuiltFor does.
    std::vector<std::string> env(std::vector<std::string> command) const {
        command.insert(command.begin(), {"env", pathVariable().first + "=" + pathVariable().second});
        return command;
    }

private:
    std::string path_;
};

// Every run of a viewer for every machine here keeps its viewer in a cache of this test's own.
class PrivateCache : public testing::Environment {
public:
    // Runs before the first test. The final 1 overwrites an XDG_CACHE_HOME the user has set, so
    // that runs started from here do not touch the real cache. Tests that need a fresh or a broken
    // cache override it through env.
    void SetUp() override {
        folder_.emplace();
        setenv("XDG_CACHE_HOME", folder_->file("cache").c_str(), 1);
    }
    // Destroys the folder object after the last test, while the rest of the program is still up,
    // instead of leaving it to the end of the process.
    void TearDown() override { folder_.reset(); }

private:
    // Empty until SetUp, because this object is built during static initialization, before it is
    // known whether any test will run.
    std::optional<TemporaryFolder> folder_;
};
// Registration has to happen before the tests start, hence a namespace-scope variable. The test
// framework takes ownership of the object and deletes it, so nothing here may.
[[maybe_unused]] testing::Environment* const privateCache = testing::AddGlobalTestEnvironment(new PrivateCache);

class InEveryShell : public testing::TestWithParam<std::tuple<Scenario, Launch>> {};

// Packs one scenario twice, for x86-64 alone and for every machine, starts both and types the same
// keys into each. playOnBoth gives an empty string when the two agree, and otherwise the text the
// failure shows.
TEST_P(InEveryShell, ShowsWhatTheStaticX86ViewerShows) {
    ASSERT_EQ(anyStubsMissing(), "");
    const auto& [scenario, launch] = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    if (!typeable(scenario.keys)) GTEST_SKIP() << "a key a terminal cannot send";
    TemporaryFolder folder;
    std::string error;
    const auto plain = packDocument(folder, "plain", scenario.text, scenario.title, error, "linux-x86_64");
    ASSERT_TRUE(plain) << error;
    ASSERT_TRUE(packDocument(folder, anyName, scenario.text, scenario.title, error, "any")) << error;
    // The reference gets a working folder of its own. The other viewer must start in the folder
    // that holds it, because it is launched by the relative path "./read me".
    fs::create_directories(folder.file("plain-run"));
    Terminal reference = terminalFor({*plain}, folder.file("plain-run"));
    Terminal any = terminalFor(launched(launch, "./" + std::string(anyName)), folder.path());
    EXPECT_EQ(playOnBoth(scenario.keys, reference, any), "");
}

// The parameter is a pair, but scenarioName wants the info of a plain scenario, so one is built
// from the first half. The launch's name then keeps the eight tests of one scenario apart, since
// test names must be unique.
std::string scenarioInShellName(const testing::TestParamInfo<std::tuple<Scenario, Launch>>& info) {
    const auto& [scenario, launch] = info.param;
    return test::scenarioName(testing::TestParamInfo<Scenario>(scenario, info.index)) + "_" + launch.name;
}

// Combine gives the full product: with 10 shared scenarios and the 8 launches, 80 tests.
INSTANTIATE_TEST_SUITE_P(SharedScenarios, InEveryShell,
                         testing::Combine(testing::ValuesIn(sharedScenarios()), testing::ValuesIn(launches)),
                         scenarioInShellName);

// The one file in a folder and those below it, or empty.
std::string onlyFileBelow(const std::string& folder) {
    std::vector<fs::path> files;
    // The recursive iterator throws on a folder that does not exist, and a cache the run never
    // made is a normal outcome here.
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    // Two or more files also give an empty string, so a non-empty result proves there is exactly
    // one. The cache tests rely on that to notice a second viewer left behind.
    return files.size() == 1 ? files.front().string() : "";
}

// The viewer the script rebuilt for a machine, as it keeps it in its cache; uname says the machine.
std::string rebuiltFor(const TemporaryFolder& folder, const std::string& machine, const std::string& any) {
    StandIns standIns(folder);
    standIns.add("uname", "echo '" + machine + "'");
    // The name holds a space, so its hash names the folder. Each machine gets its own cache, since
    // a second viewer in a shared one could leave onlyFileBelow with no single file to return.
    const std::string cache = folder.file("cache-" + std::to_string(std::hash<std::string>{}(machine)));
    // The aarch64 viewer cannot start here; the script has rebuilt it by then.
    runWithoutTerminal(standIns.env({"env", "XDG_CACHE_HOME=" + cache, "dash", any, "--version"}));
    // The run's exit status is not looked at; the kept file is the evidence. An empty result means
    // the cache did not end up with exactly one viewer.
    const std::string kept = onlyFileBelow(cache);
    return kept.empty() ? "" : readFile(kept);
}

// Compares what the script unpacks with a viewer packed for that one target from the same text and
// title, so every byte has to agree.
TEST(AnyViewer, RebuildsEachLinuxViewerByteForByte) {
    ASSERT_EQ(anyStubsMissing(), "");
    const std::string text = "First line\r\nSecond line\r\n";
    TemporaryFolder folder;
    std::string error;
    const auto any = packDocument(folder, anyName, text, "Rebuilt", error, "any");
    ASSERT_TRUE(any) << error;
    // Three names for two targets: "aarch64" and "arm64" must both lead to the linux-aarch64
    // viewer.
    const struct {
        const char* uname;
        const char* target;
    } machines[] = {{"Linux x86_64", "linux-x86_64"}, {"Linux aarch64", "linux-aarch64"}, {"Linux arm64", "linux-aarch64"}};
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.uname);
        const auto single = packDocument(folder, machine.target, text, "Rebuilt", error, machine.target);
        ASSERT_TRUE(single) << error;
        const std::string rebuilt = rebuiltFor(folder, machine.uname, *any);
        // Compared inside EXPECT_TRUE, so that a mismatch prints the two sizes and not two whole
        // binaries.
        EXPECT_TRUE(rebuilt == readFile(*single)) << "rebuilt " << rebuilt.size() << " bytes, the " << machine.target
                                                  << " viewer is " << readFile(*single).size();
    }
}

class OnQemu : public testing::TestWithParam<Scenario> {};

// Takes the aarch64 viewer out of the cache the script fills and runs that file under the
// emulator, beside the native x86-64 viewer. This covers the unpacked viewer itself, without a
// shell in between.
TEST_P(OnQemu, TheRebuiltAarch64ViewerShowsWhatTheX86ViewerShows) {
    ASSERT_EQ(anyStubsMissing(), "");
    const Scenario& scenario = GetParam();
    ASSERT_TRUE(scenario.error.empty()) << scenario.error;
    if (!typeable(scenario.keys)) GTEST_SKIP() << "a key a terminal cannot send";
    // An empty emulator path marks it as not installed. The check comes before any packing, so the
    // test is skipped cheaply.
    if (std::string(SELFDOC_AARCH64_EMULATOR).empty()) GTEST_SKIP() << "qemu-aarch64-static is not installed";
    TemporaryFolder folder;
    std::string error;
    const auto plain = packDocument(folder, "plain", scenario.text, scenario.title, error, "linux-x86_64");
    ASSERT_TRUE(plain) << error;
    const auto any = packDocument(folder, anyName, scenario.text, scenario.title, error, "any");
    ASSERT_TRUE(any) << error;
    const std::string arm = folder.file("arm");
    ASSERT_TRUE(writeFile(arm, rebuiltFor(folder, "Linux aarch64", *any), true));
    fs::create_directories(folder.file("plain-run"));
    Terminal reference = terminalFor({*plain}, folder.file("plain-run"));
    // The emulator starts a file called "arm" directly, without the script, so the document's name
    // is passed in through the environment.
    Terminal emulated = terminalFor({SELFDOC_AARCH64_EMULATOR, arm}, folder.path(), {{"SELFDOC_SHOWN_NAME", anyName}});
    EXPECT_EQ(playOnBoth(scenario.keys, reference, emulated), "");
}

INSTANTIATE_TEST_SUITE_P(SharedScenarios, OnQemu, testing::ValuesIn(sharedScenarios()), test::scenarioName);

// The manual, packed for every machine, in a folder of its own.
struct PackedManual {
    // ASSERT macros return from the function they stand in and cannot be used in a constructor.
    // The error is therefore kept, and each test asserts that `failure` is empty before it uses
    // `path`.
    PackedManual() {
        std::string error;
        const auto packed = packDocument(folder, anyName, sourceFile("content/manual.txt"), "Manual", error, "any");
        if (packed) path = *packed;
        else failure = error;
    }
    // Holds the packed file, so the object must stay alive for as long as a run uses `path`.
    TemporaryFolder folder;
    std::string path, failure;
};

// Gives each machine's uname output to all eight launches. The answer must be status 1, nothing on
// standard output, and one line such as "read me: this machine is Darwin arm64, ...".
TEST(AnyViewer, RefusesAMachineItCannotServeInOneLineThatNamesItAndTheWebPage) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    StandIns standIns(manual.folder);
    const struct {
        const char* uname;  // its output; empty: it fails
        const char* named;
    } machines[] = {
        {"Darwin arm64", "Darwin arm64"},
        {"Linux riscv64", "Linux riscv64"},
        {"FreeBSD amd64", "FreeBSD amd64"},
        {"Linux armv7l", "Linux armv7l"},
        {"", "unknown"},
    };
    for (const auto& machine : machines)
        for (const Launch& launch : launches) {
            SCOPED_TRACE(std::string(machine.named) + " " + launch.name);
            // An empty entry makes uname fail without printing, which must come out as "unknown"
            // in the message.
            standIns.add("uname", *machine.uname ? "echo '" + std::string(machine.uname) + "'" : "exit 1");
            const RunResult run = runWithoutTerminal(standIns.env(launched(launch, manual.path)));
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.standardOutput, "");
            const std::string& message = run.standardError;
            EXPECT_TRUE(message.starts_with(std::string(anyName) + ": this machine is " + machine.named + ","))
                << message;
            EXPECT_NE(message.find(".html"), std::string::npos) << message;
            // The first newline must also be the last character. An empty message would pass this
            // line alone, since npos equals size() - 1 for size 0; the checks on the text above
            // rule that out.
            EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        }
}

// Leaves PATH with only the commands listed below, gzip not among them. The run gets a cache
// folder of its own that is still empty, because a viewer kept by an earlier run could be started
// without unpacking.
TEST(AnyViewer, SaysItNeedsGzipToUnpackItsViewerWhereThereIsNone) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    StandIns standIns(manual.folder);
    for (const char* command : {"uname", "tail", "head", "mktemp", "chmod", "mkdir", "mv", "rm"})
        standIns.add(command, std::string("exec /usr/bin/env -S PATH=/usr/bin:/bin ") + command + " \"$@\"");
    const std::string onlyStandIns = "PATH=" + standIns.pathVariable().second.substr(0, standIns.pathVariable().second.find(':'));
    const RunResult run = runWithoutTerminal(
        {"env", onlyStandIns, "XDG_CACHE_HOME=" + manual.folder.file("cache"), "/bin/sh", manual.path, "--version"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, std::string(anyName) + ": needs gzip to unpack its Linux viewer\n");
}

TEST(AnyViewer, PipedIntoAShellItSaysItCannotReadItself) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    for (const char* shell : {"dash", "bash", "zsh"}) {
        SCOPED_TRACE(shell);
        // The outer sh takes "sh" as $0 and the file as $1, quoted because of its space. A
        // pipeline ends with the status of its last command, so `status` is that of the shell
        // reading the file from its input, not cat's.
        const RunResult run = runWithoutTerminal({"sh", "-c", "cat \"$1\" | " + std::string(shell), "sh", manual.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.standardError.find("cannot read its own file: run it as sh FILE"), std::string::npos)
            << run.standardError;
        EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
    }
}

// An unknown option is a short way to prove the viewer itself ran: the message has to begin with
// the document's name, and the status is 2. The same runs then show what is left in TMPDIR and in
// the cache.
TEST(AnyViewer, NamesItselfByItsFileInItsMessagesAndLeavesNoFileButItsCachedViewer) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    const std::string scratch = manual.folder.file("tmp"), cache = manual.folder.file("cache"),
                      notAFolder = manual.folder.file("not-a-folder");
    // A plain file stands where the cache's parent should be, so no folder can be made below it,
    // even by root.
    ASSERT_TRUE(writeFile(notAFolder, "a file where the cache would be"));
    fs::create_directories(scratch);
    const struct {
        const char* name;
        // These words go directly after env, because its option -u has to come before any
        // assignment. The -u is needed since PrivateCache has set XDG_CACHE_HOME for the whole
        // process.
        std::vector<std::string> environment;  // for env
        bool cached;
    } cases[] = {
        {"a cache", {"XDG_CACHE_HOME=" + cache}, true},
        {"the cache in HOME", {"-u", "XDG_CACHE_HOME", "HOME=" + manual.folder.file("home")}, false},
        {"a cache that cannot be made", {"XDG_CACHE_HOME=" + notAFolder}, false},
    };
    for (const auto& c : cases)
        for (const Launch& launch : launches) {
            SCOPED_TRACE(std::string(c.name) + " " + launch.name);
            std::vector<std::string> command = launched(launch, manual.path, {"--no-such-option"});
            // The pieces go in at the front in reverse order. The second case ends up as: env -u
            // XDG_CACHE_HOME HOME=... TMPDIR=... dash ... --no-such-option.
            command.insert(command.begin(), "TMPDIR=" + scratch);
            command.insert(command.begin(), c.environment.begin(), c.environment.end());
            command.insert(command.begin(), "env");
            const RunResult run = runWithoutTerminal(command);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.standardError.starts_with(std::string(anyName) + ": unknown option")) << run.standardError;
            // The message after << is evaluated only when the check fails, so the iterator is read
            // only if the folder has an entry.
            EXPECT_TRUE(fs::is_empty(scratch)) << "left in TMPDIR: " << fs::directory_iterator(scratch)->path();
            if (c.cached) {
                // Checked after each of the eight launches, which share this cache: a later shell
                // must not add a second file beside the first.
                EXPECT_NE(onlyFileBelow(cache), "") << "one viewer in the cache";
            }
        }
    // Nothing in the test creates this home folder, so finding one file here also shows that
    // missing parent folders get made.
    EXPECT_NE(onlyFileBelow(manual.folder.file("home/.cache")), "") << "one viewer in HOME's cache";
}

// The first run fills the cache. The kept file is then swapped for a script that prints "cached",
// so the output of each later run tells whether the kept file or a freshly unpacked viewer was
// started.
TEST(AnyViewer, RunsItsCachedViewerOnlyWhileItIsTheUsersOwnAndKeepsOneForEachMachine) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    const std::string cache = manual.folder.file("cache");
    const auto run = [&](const std::string& file) {
        return runWithoutTerminal({"env", "XDG_CACHE_HOME=" + cache, "sh", file, "--version"});
    };
    ASSERT_EQ(run(manual.path).standardOutput, "selfdoc " SELFDOC_VERSION "\n");
    const std::string cached = onlyFileBelow(cache);
    ASSERT_NE(cached, "");
    // A stand-in in the cached viewer's place shows which one runs.
    ASSERT_TRUE(writeFile(cached, "#!/bin/sh\necho cached\n", true));
    EXPECT_EQ(run(manual.path).standardOutput, "cached\n");
    // Giving a file to another user normally needs root; where chown fails, this step is passed
    // over and the rest of the test still holds.
    if (chown(cached.c_str(), 65534, 65534) == 0) {
        EXPECT_EQ(run(manual.path).standardOutput, "selfdoc " SELFDOC_VERSION "\n") << "another user's file is not run";
    }
    std::string error;
    const auto other = packDocument(manual.folder, "other", "Another document\r\n", "Other", error, "any");
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(run(*other).standardOutput, "selfdoc " SELFDOC_VERSION "\n");
    const std::string kept = onlyFileBelow(cache);
    EXPECT_NE(kept, "") << "one viewer for the machine, the last document's";
    // Together with the check above, this shows that the second document's viewer has a different
    // path and that the first one's file is gone: had both stayed, onlyFileBelow would have
    // returned an empty string.
    EXPECT_NE(kept, cached);
}

TEST(AnyViewer, ItsViewerTakesTheShownNameAndKeepsItFromWhatItStarts) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    TerminalOptions options = viewerTerminal(manual.path);
    options.command = {"sh", manual.path};
    // An unknown terminal type makes the viewer write a message that begins with its name. That is
    // how the test learns which name the viewer was given.
    options.term = "no-such-terminal-type";
    // Keeps that message out of the screen, so it can be read on its own once the viewer has
    // ended.
    options.separateStandardError = true;
    Terminal t(options);
    ASSERT_TRUE(waitForCommandKey(t)) << t.screenText() << t.standardError();
    t.send("\x1B");
    ASSERT_EQ(t.waitExit(), 0) << t.standardError();
    EXPECT_TRUE(t.standardError().starts_with(std::string(anyName) + ": no terminal description for"))
        << t.standardError();
}

// A private mount namespace, where a test may mount what it needs; why not, or empty.
std::string mountsMissing() {
    // Tries a real mount, since having the commands installed does not mean they are permitted.
    // The mount exists only in the new namespace and goes when its shell ends.
    const RunResult run = runWithoutTerminal({"unshare", "-m", "sh", "-c", "mount -t tmpfs none /mnt"});
    return run.status == 0 ? "" : "no private mounts here (unshare -m, mount): " + run.standardError;
}

// Runs `script` in a private mount namespace, with $1 the manual and $2 an empty folder, and no
// cache to keep a viewer in: the viewer runs from a temporary file.
RunResult inPrivateMounts(const PackedManual& manual, const std::string& script) {
    const std::string empty = manual.folder.file("mount-point");
    fs::create_directories(empty);
    // /dev/null is not a folder, so nothing can be made below it, not even by root, whom
    // permissions alone might not stop. The "sh" after the script fills $0, which puts the manual
    // at $1.
    return runWithoutTerminal(
        {"env", "XDG_CACHE_HOME=/dev/null/none", "unshare", "-m", "sh", "-c", script, "sh", manual.path, empty});
}

// Each case changes the mounts and then asks the viewer for its version. Status 126 in the first
// case is the shell's answer for a file it found but could not execute.
TEST(AnyViewer, RunsFromFoldersThatLetNoProgramRunThroughSh) {
    ASSERT_EQ(anyStubsMissing(), "");
    PackedManual manual;
    ASSERT_EQ(manual.failure, "");
    if (const std::string missing = mountsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    // "$2/.." leads out of the mounted folder to the manual's own, so "run" and "tmp2" do not lie
    // on the noexec mount. The closing rmdir works only on an empty folder and so checks that no
    // temporary viewer was left.
    const struct {
        const char* name;
        const char* script;
        const char* output;
    } cases[] = {
        // ./FILE is refused by the system; sh FILE reads it and runs the viewer from elsewhere.
        {"the file's folder noexec",
         "mount -t tmpfs -o noexec none \"$2\" && cp \"$1\" \"$2/n\" && cd \"$2\" && "
         "{ ./n --version 2>/dev/null; echo \"dot $?\"; sh ./n --version; }",
         "dot 126\nselfdoc " SELFDOC_VERSION "\n"},
        {"the file's folder read-only",
         "mount -t tmpfs none \"$2\" && cp \"$1\" \"$2/n\" && mount -o remount,ro \"$2\" && cd \"$2\" && "
         "./n --version && sh ./n --version",
         "selfdoc " SELFDOC_VERSION "\nselfdoc " SELFDOC_VERSION "\n"},
        // TMPDIR and /dev/shm noexec: the viewer runs from XDG_RUNTIME_DIR, and is not left there.
        {"TMPDIR and /dev/shm noexec",
         "mount -t tmpfs -o noexec none \"$2\" && mount -t tmpfs -o noexec none /dev/shm && mkdir \"$2/../run\" && "
         "TMPDIR=\"$2\" XDG_RUNTIME_DIR=\"$2/../run\" sh \"$1\" --version && rmdir \"$2/../run\"",
         "selfdoc " SELFDOC_VERSION "\n"},
        // No /proc: the viewer runs as the script's child, which removes it when it ends.
        {"no /proc",
         "mount -t tmpfs none /proc && mkdir \"$2/../tmp2\" && TMPDIR=\"$2/../tmp2\" sh \"$1\" --version && "
         "rmdir \"$2/../tmp2\"",
         "selfdoc " SELFDOC_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new namespace, so one case's mounts never reach the next, though
        // folders made outside the mounts do stay on disk.
        const RunResult run = inPrivateMounts(manual, c.script);
        // The steps are joined with &&, so a mount or copy that fails also shows up here and is
        // not mistaken for a fault of the viewer.
        EXPECT_EQ(run.status, 0) << run.standardError;
        EXPECT_EQ(run.standardOutput, c.output) << run.standardError;
    }
}

}  // namespace
}  // namespace selfdoc::e2e
