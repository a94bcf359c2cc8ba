// A private print spooler for the tests: raw queues that copy their jobs to files.
#include "tests/support/private_spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/program_run.h"

namespace selfdoc::test {

namespace {

using namespace std::chrono_literals;

}  // namespace

// Makes only the folder; start() launches the daemon, waits until lpstat reaches it and adds the
// queues, after which job() can poll for captured files and stop() ends it. The paths all lie
// under folder_, so capture() can name a job file before any job exists.
PrivateSpooler::PrivateSpooler() {
    // The spooler's socket path must stay under 108 bytes, so its folder is short.
    std::string folder = std::string(P_tmpdir) + "/selfdoc-spool-XXXXXX";
    // mkdtemp fills in the X's in place, so folder_ can take the name only after the call.
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make the spooler's folder");
    folder_ = folder;
}

PrivateSpooler::~PrivateSpooler() {
    // The daemon goes first, since it could still write into the folder while that is being
    // removed.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> PrivateSpooler::environment() const {
    return {"CUPS_SERVER=" + (folder_ / "cups.sock").string(), "CUPS_SERVERROOT=" + (folder_ / "server").string()};
}

std::filesystem::path PrivateSpooler::capture(const std::string& queue) const { return folder_ / "jobs" / (queue + ".job"); }

// With errorIntoOutput set, what the client prints lands in standardOutput, and standardError
// holds just the reason it could not be run. A client killed at the 20 s deadline has no status
// and gives -1, which the callers here treat as failure.
int PrivateSpooler::client(const std::vector<std::string>& arguments, std::string* said) const {
    RunOptions options;
    options.environment = environment();
    options.environment.push_back("PATH=/usr/bin:/bin:/usr/sbin:/sbin");
    options.errorIntoOutput = true;
    options.deadline = 20s;
    const ProgramRun ran = runProgram(arguments, options);
    if (said != nullptr) *said = ran.standardError + ran.standardOutput;
    return ran.status.value_or(-1);
}

std::string PrivateSpooler::start(const std::vector<std::string>& queues) {
    std::filesystem::create_directory(folder_ / "jobs");
    const std::string script = std::string(SELFDOC_SOURCE_DIR) + "/tests/spooler/private-cupsd.sh";
    const std::string output = (folder_ / "cupsd.out").string();
    const std::string folder = folder_.string();
    spooler_ = fork();
    if (spooler_ == 0) {
#ifdef __linux__
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
#endif
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execlp("bash", "bash", script.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (spooler_ < 0) return "the private spooler cannot be started";
    // One try every 25 ms with 400 sleeps at most, so about 10 s plus the time the lpstat runs
    // take.
    for (int k = 0;; ++k) {
        std::string said;
        if (client({"lpstat", "-r"}, &said) == 0 && said.find("scheduler is running") != std::string::npos) break;
        int status = 0;
        // At k == 400 waitpid is not called, so the daemon keeps its pid for stop() to end. Before
        // that, a nonzero result means there is no child left to wait for, and spooler_ goes back
        // to -1 so that no later signal hits a reused pid.
        if (k == 400 || waitpid(spooler_, &status, WNOHANG) != 0) {
            if (k < 400) spooler_ = -1;
            return "the private spooler did not start:\n" + readFile(output) + "\n" + readFile(folder_ / "log/error_log");
        }
        std::this_thread::sleep_for(25ms);
    }
    for (const std::string& queue : queues) {
        std::string said;
        if (client({"lpadmin", "-p", queue, "-E", "-v", "capture:" + capture(queue).string()}, &said) != 0)
            return "the queue " + queue + " cannot be made:\n" + said;
    }
    std::string said;
    if (!queues.empty() && client({"lpadmin", "-d", queues.front()}, &said) != 0)
        return "the default queue cannot be set:\n" + said;
    return "";
}

std::optional<std::string> PrivateSpooler::job(const std::string& queue, double seconds) const {
    const std::filesystem::path path = capture(queue);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    // At the deadline the file may still be absent, and fileContent then gives nothing.
    return fileContent(path);
}

// Needs the jobs folder that start() makes: is_empty throws where it is missing.
bool PrivateSpooler::anyJobDelivered() const { return !std::filesystem::is_empty(folder_ / "jobs"); }

void PrivateSpooler::suspend() {
    if (spooler_ > 0) kill(spooler_, SIGSTOP);
}

void PrivateSpooler::resume() {
    if (spooler_ > 0) kill(spooler_, SIGCONT);
}

void PrivateSpooler::stop() {
    if (spooler_ <= 0) return;
    // A stopped process acts on SIGTERM only once it is continued, so a suspended spooler is woken
    // first.
    kill(spooler_, SIGCONT);
    kill(spooler_, SIGTERM);
    int status = 0;
    // Waits up to 250 times 20 ms, 5 s. If this loop reaped the child, the next waitpid gives -1
    // rather than 0 and SIGKILL is skipped.
    for (int k = 0; k < 250 && waitpid(spooler_, &status, WNOHANG) == 0; ++k) std::this_thread::sleep_for(20ms);
    if (waitpid(spooler_, &status, WNOHANG) == 0) {
        kill(spooler_, SIGKILL);
        waitpid(spooler_, &status, 0);
    }
    spooler_ = -1;
}

}  // namespace selfdoc::test
