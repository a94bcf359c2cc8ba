// The printer ports against a real, private print spooler: what reaches each queue, and
// that a missing, stopped or hung spooler leaves the write silent and bounded.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/unix/posix_files.h"
#include "platform/unix/printer_port.h"
#include "tests/support/private_spooler.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/shipped_manual.h"
#include "tests/support/test_rig.h"


namespace selfdoc {
namespace {

using namespace test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The manual and then every byte value: a job a filter or a shell would change somewhere.
std::string printDocument() {
    std::string out = shippedManualText();
    for (int b = 0; b < 256; ++b) out += char(b);
    return out;
}

// A program on PATH, or in the system folders where the spooler's tools live.
std::optional<fs::path> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/local/sbin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Waits for the child up to bound, then kills it; the pid waited for, with its wait status.
pid_t awaitChild(pid_t pid, std::chrono::milliseconds bound, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    pid_t waited;
    while ((waited = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return waited;
}

// Everything the process writes to its standard output and error while body runs.
std::string outputDuring(const std::function<void()>& body) {
    std::fflush(nullptr);
    const int savedOut = dup(1), savedError = dup(2);
    std::FILE* sink = std::tmpfile();
    dup2(fileno(sink), 1);
    dup2(fileno(sink), 2);
    body();
    std::fflush(nullptr);
    dup2(savedOut, 1);
    dup2(savedError, 2);
    close(savedOut);
    close(savedError);
    std::string out;
    std::rewind(sink);
    for (int c; (c = std::fgetc(sink)) != EOF;) out += char(c);
    std::fclose(sink);
    return out;
}

// As the viewer prints: create (else open) the port's name, write, close; false when neither opens.
// With writes > 1 the job is the bytes that many times, each in a write of its own.
struct PrintOutcome {
    bool opened = false;
    std::string problem;  // the reason the viewer tells, or empty when the job went out
};

PrintOutcome printThrough(PosixFiles& files, const char* port, const std::string& bytes, int writes = 1) {
    int16_t handle = files.createFile(port);
    if (handle < 0) handle = files.openFile(port);
    if (handle < 0) return {false, files.describeFailure(handle)};
    int16_t written = 0;
    for (int k = 0; k < writes && written == 0; ++k)
        written = files.writeFile(handle, reinterpret_cast<const uint8_t*>(bytes.data()), uint16_t(bytes.size()));
    const int16_t closed = files.closeFile(handle);
    if (closed < 0) return {true, files.describeFailure(closed)};
    return {true, written < 0 ? files.describeFailure(written) : ""};
}

// Sets (or, with nullptr, removes) environment variables for the test, and puts them back.
class Environment {
public:
    void set(const char* name, const char* value) {
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PrinterPort, MissingSpoolerClientFailsTheOpenAndSaysWhy) {
    ScratchDirectory noPrograms;
    Environment environment;
    environment.set("PATH", noPrograms.path().c_str());
    environment.set("SELFDOC_LPT2", "anything");
    PosixFiles files(1000);
    for (const char* port : {"LPT1", "lpt2"}) {
        SCOPED_TRACE(port);
        PrintOutcome outcome;
        EXPECT_EQ(outputDuring([&] { outcome = printThrough(files, port, "job\r\n"); }), "");
        EXPECT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.problem, "no printer (lp cannot be started: No such file or directory)");
    }
}

// A stand-in lp first on PATH, recording how it was started: one argument a line, its
// input, and its session; it also talks on both outputs, which must not reach the screen,
// and fails, which the viewer tells in lp's own words.
TEST(PrinterPort, LpGetsFixedArgumentsTheJobAndASessionOfItsOwn) {
    ScratchDirectory programs;
    const fs::path lp = programs / "lp";
    writeContent(lp,
                 "#!/bin/sh\n"
                 "echo chatter\n"
                 "echo complaint >&2\n"
                 "printf '%s\\n' \"$@\" >\"$0.arguments\"\n"
                 "cut -d' ' -f6 /proc/$$/stat >\"$0.session\" 2>/dev/null\n"
                 // Read by the shell itself: it blocks signals while it starts a program.
                 "while read -r f v; do case $f in SigIgn:) echo $f $v;; esac; done "
                 "</proc/$$/status >\"$0.signals\"\n"
                 "cat >\"$0.input\"\n"
                 "exit 1\n");
    fs::permissions(lp, fs::perms(0755));
    Environment environment;
    environment.set("PATH", (programs.path().string() + ":/usr/bin:/bin").c_str());
    struct Case {
        const char* port;
        const char* lpt1;
        const char* lpt2;
        const char* arguments;
    };
    const Case cases[] = {
        {"LPT1", nullptr, nullptr, "-s\n-o\nraw\n"},
        {"LPT1", "", nullptr, "-s\n-o\nraw\n"},
        {"lpt1", "office", nullptr, "-s\n-o\nraw\n-d\noffice\n"},
        {"Lpt2", nullptr, "back room; $(touch x)", "-s\n-o\nraw\n-d\nback room; $(touch x)\n"},
    };
    const std::string job = printDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + (c.lpt1 ? c.lpt1 : "-") + " " + (c.lpt2 ? c.lpt2 : "-"));
        environment.set("SELFDOC_LPT1", c.lpt1);
        environment.set("SELFDOC_LPT2", c.lpt2);
        PosixFiles files;
        PrintOutcome outcome;
        EXPECT_EQ(outputDuring([&] { outcome = printThrough(files, c.port, job); }), "");
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(outcome.problem, "no printer (complaint)");
        EXPECT_EQ(fileContent(programs / "lp.arguments"), c.arguments);
        EXPECT_EQ(fileContent(programs / "lp.input"), job);
#ifdef __linux__
        EXPECT_NE(fileContent(programs / "lp.session"), std::to_string(getsid(0)) + "\n");
        // SIGPIPE, which the viewer ignores, is back to its default.
        const std::string signals = fileContent(programs / "lp.signals").value_or("");
        const size_t ignored = signals.find("SigIgn: ");
        ASSERT_NE(ignored, std::string::npos) << signals;
        EXPECT_EQ(std::stoull(signals.substr(ignored + 8, 16), nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << signals;
#endif
    }
}

// The process id a stand-in lp wrote once it reached its waiting point, within a generous bound.
std::optional<pid_t> awaitPidFile(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = fileContent(file).value_or("");
        if (!text.empty() && text.back() == '\n') return pid_t(std::stol(text));
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

// True once no process of the group is running (a zombie left to init is not), within a bound.
bool processGroupGone(pid_t group) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        bool running = false;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            // The state is the first field after the command's closing parenthesis, the group the third.
            const std::string stat = fileContent(entry.path() / "stat").value_or("");
            const size_t end = stat.rfind(')');
            if (end == std::string::npos) continue;
            char state = 0;
            long parent = 0, processGroup = 0;
            if (std::sscanf(stat.c_str() + end + 1, " %c %ld %ld", &state, &parent, &processGroup) == 3 &&
                processGroup == group && state != 'Z')
                running = true;
        }
        if (!running) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
}

// A signal that ends the viewer while it waits for lp: lp with its whole job hands it on (or
// is stopped at the printer wait's end), lp with part of it is stopped at once, and either way
// no lp is left running when the viewer has died of the signal.
TEST(PrinterPort, ASignalEndingTheViewerEndsOrHandsOnTheJobAndLeavesNoLp) {
    ScratchDirectory programs;
    const fs::path lp = programs / "lp";
    // What the stand-in does is chosen by the file "mode" beside it; it notes its process id
    // once it is where it waits, and the job it read.
    writeContent(lp,
                 "#!/bin/sh\n"
                 "dir=${0%/*}\n"
                 "case $(cat \"$dir/mode\") in\n"
                 "reads-nothing) echo $$ >\"$dir/lp.pid\"; sleep 60 ;;\n"
                 "hands-on) cat >\"$dir/job.part\"; echo $$ >\"$dir/lp.pid\"; sleep 0.3; mv \"$dir/job.part\" \"$dir/job\" ;;\n"
                 "hangs) cat >\"$dir/job\"; echo $$ >\"$dir/lp.pid\"; sleep 60 ;;\n"
                 "esac\n");
    fs::permissions(lp, fs::perms(0755));
    const std::string path = programs.path().string() + ":/usr/bin:/bin";
    const std::string part(60000, 'j');  // three of them: more than a pipe holds
    struct Case {
        const char* mode;
        std::optional<std::string> job;  // what lp queued
    };
    const Case cases[] = {
        {"reads-nothing", std::nullopt},
        {"hands-on", part + part + part},
        {"hangs", part + part + part},
    };
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", lp " + c.mode);
            for (const char* left : {"lp.pid", "job", "job.part"}) fs::remove(programs / left);
            writeContent(programs / "mode", c.mode);
            const pid_t viewer = fork();
            if (viewer == 0) {
                setenv("PATH", path.c_str(), 1);
                PosixFiles files(2000);
                printThrough(files, "LPT1", part, 3);
                _exit(0);
            }
            ASSERT_GT(viewer, 0);
            const std::optional<pid_t> lpPid = awaitPidFile(programs / "lp.pid");
            ASSERT_TRUE(lpPid) << "the stand-in lp never got to its wait";
            const auto signalled = std::chrono::steady_clock::now();
            ASSERT_EQ(kill(viewer, signal), 0);
            int status = 0;
            ASSERT_EQ(awaitChild(viewer, 20s, status), viewer);
            const auto took = std::chrono::steady_clock::now() - signalled;
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
            EXPECT_EQ(fileContent(programs / "job"), c.job) << "as the viewer ended";
            EXPECT_TRUE(processGroupGone(*lpPid)) << "lp or its children outlived the viewer";
            EXPECT_LT(took, 10s) << "bounded by the printer wait";
            kill(-*lpPid, SIGKILL);
        }
    }
}

// A private spooler started for each test: queues lpt1test (the default), lpt2test and
// named; the client programs of this process reach it.
class SpoolerPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"cupsd", "lp", "lpadmin", "lpstat"})
            ASSERT_TRUE(findProgram(tool)) << "the print spooler is not installed (" << tool
                                           << " not found): install the packages cups-daemon and cups-client";
        for (const std::string& variable : spooler_.environment()) {
            const size_t equals = variable.find('=');
            environment_.set(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str());
        }
        environment_.set("HOME", spooler_.folder().c_str());
        environment_.set("LC_ALL", "C");
        for (const char* name : {"LPDEST", "PRINTER", "SELFDOC_LPT1", "SELFDOC_LPT2"}) environment_.set(name, nullptr);
        ASSERT_EQ(spooler_.start({"lpt1test", "lpt2test", "named"}), "");
    }

    fs::path captureOf(const std::string& queue) const { return spooler_.capture(queue); }
    std::optional<std::string> jobAt(const std::string& queue) const { return spooler_.job(queue, 10); }
    bool anyJobDelivered() const { return spooler_.anyJobDelivered(); }
    void stopSpooler() { spooler_.stop(); }
    void suspendSpooler() { spooler_.suspend(); }
    void resumeSpooler() { spooler_.resume(); }

    Environment environment_;
    PrivateSpooler spooler_;
};

TEST_F(SpoolerPrinting, PortsDeliverTheBytesExactlyToTheirQueues) {
    const std::string job = printDocument();
    struct Case {
        const char* port;
        const char* lpt1;  // SELFDOC_LPT1, or nullptr for none
        const char* lpt2;
        const char* queue;
        bool withoutStandardInput;  // as in a CI run: descriptor 0 is closed
    };
    const Case cases[] = {
        {"LPT1", nullptr, nullptr, "lpt1test", false},
        {"lpt1", "named", nullptr, "named", false},
        {"Lpt2", nullptr, "LPT2TEST", "lpt2test", false},
        {"LPT1", nullptr, nullptr, "lpt1test", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " to " + c.queue + (c.withoutStandardInput ? ", no standard input" : ""));
        Environment environment;
        environment.set("SELFDOC_LPT1", c.lpt1);
        environment.set("SELFDOC_LPT2", c.lpt2);
        const int savedInput = dup(0);
        if (c.withoutStandardInput) close(0);
        PosixFiles files;
        PrintOutcome outcome;
        const std::string output = outputDuring([&] { outcome = printThrough(files, c.port, job); });
        dup2(savedInput, 0);
        close(savedInput);
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(outcome.problem, "");
        EXPECT_EQ(output, "");
        EXPECT_EQ(jobAt(c.queue), job);
        fs::remove(captureOf(c.queue));
        EXPECT_FALSE(anyJobDelivered());
    }
}

TEST_F(SpoolerPrinting, TheViewerPrintsItsTextOnLpt1) {
    PosixFiles files;
    const std::string manual = shippedManualText();
    TestRig rig(manual, "Title", &files);
    rig.run(std::vector<Key>{keys::typed('t'), keys::typed('l'), keys::typed('p'), keys::typed('t'), keys::typed('1'),
                             keys::enter});
    EXPECT_EQ(jobAt("lpt1test"), manual);
    EXPECT_TRUE(rig.lastScreen() == rig.keys.waits()[0].screen);
}

TEST_F(SpoolerPrinting, Lpt2WithoutItsDestinationIsNotThere) {
    PosixFiles files;
    EXPECT_EQ(files.createFile("LPT2"), PosixFiles::printerFailure);
    EXPECT_EQ(files.openFile("lpt2"), PosixFiles::printerFailure);
    EXPECT_STREQ(files.describeFailure(PosixFiles::printerFailure), "no printer (SELFDOC_LPT2 names none)");
}

// Each returns within the printer wait, delivers nothing, and gives the viewer its reason. The
// job is larger than a pipe holds, so the writes go on after lp has ended (EPIPE, no signal)
// or stopped reading.
TEST_F(SpoolerPrinting, FailingSpoolerIsToldAndBounded) {
    const std::string part(60000, 'j');
    enum class Spooler { running, hung, stopped };
    struct Case {
        const char* what;
        const char* lpt1;
        Spooler spooler;
        const char* problem;  // how the reason starts
    };
    const Case cases[] = {
        {"an unknown destination", "nosuchqueue", Spooler::running, "no printer (lp: "},
        {"a hung spooler", nullptr, Spooler::hung, "the printer did not answer in time (lp was stopped)"},
        {"a stopped spooler", nullptr, Spooler::stopped, "no printer (lp: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment environment;
        environment.set("SELFDOC_LPT1", c.lpt1);
        if (c.spooler == Spooler::hung) suspendSpooler();
        if (c.spooler == Spooler::stopped) stopSpooler();
        PosixFiles files(300);
        PrintOutcome outcome;
        EXPECT_EQ(outputDuring([&] { outcome = printThrough(files, "LPT1", part, 3); }), "");
        EXPECT_TRUE(outcome.opened) << "lp starts; it is lp that fails";
        EXPECT_TRUE(outcome.problem.starts_with(c.problem)) << outcome.problem;
        EXPECT_FALSE(anyJobDelivered());
        if (spooler_.running()) resumeSpooler();
    }
}

}  // namespace
}  // namespace selfdoc
