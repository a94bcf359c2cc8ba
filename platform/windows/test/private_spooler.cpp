// A private print spooler with one raw queue, the default, that copies its jobs to a file.
#include "platform/windows/test/private_spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/scratch_directory.h"

// Runs a print spooler as a child process inside a temporary folder of its own. start launches the
// script, polls until the scheduler answers and then makes the queue, so it must succeed before
// job has anything to wait for. Clients, those run here included, find the spooler through the
// variables environment gives, and the destructor ends the child before it removes the folder.
extern char** environ;

namespace selfdoc::test {

namespace {

using namespace std::chrono_literals;

// Makes text one shell word: a quote inside closes the string, adds an escaped quote and opens it
// again, so a'b becomes 'a'\''b'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

PrivateSpooler::PrivateSpooler() {
    // The spooler's socket path must stay under 108 bytes, so its folder is short.
    std::string folder = std::string(P_tmpdir) + "/selfdoc-spool-XXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer.
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make the spooler's folder");
    folder_ = folder;
}

PrivateSpooler::~PrivateSpooler() {
    if (spooler_ > 0) {
        kill(spooler_, SIGTERM);
        int status = 0;
        // Up to 250 waits of 20 ms, about 5 seconds, for a normal end. Once this loop has reaped
        // the child, the next waitpid gives -1 rather than 0, so SIGKILL is sent only to a child
        // still running.
        for (int k = 0; k < 250 && waitpid(spooler_, &status, WNOHANG) == 0; ++k) std::this_thread::sleep_for(20ms);
        if (waitpid(spooler_, &status, WNOHANG) == 0) {
            kill(spooler_, SIGKILL);
            waitpid(spooler_, &status, 0);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> PrivateSpooler::environment() const {
    return {"CUPS_SERVER=" + (folder_ / "cups.sock").string(), "CUPS_SERVERROOT=" + (folder_ / "server").string()};
}

int PrivateSpooler::client(const std::string& arguments) const {
    std::string command = "env";
    for (const std::string& variable : environment()) command += " " + quoted(variable);
    return std::system((command + " " + arguments + " >>" + quoted((folder_ / "client.out").string()) + " 2>&1").c_str());
}

std::string PrivateSpooler::start(const std::string& queue) {
    std::filesystem::create_directory(folder_ / "jobs");
    const std::string script = std::string(SELFDOC_SOURCE_DIR) + "/tests/spooler/private-cupsd.sh";
    const std::string output = (folder_ / "cupsd.out").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of 1, so that errors join the output in cupsd.out.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string folder = folder_.string();
    char* arguments[] = {const_cast<char*>("bash"), const_cast<char*>(script.c_str()), const_cast<char*>(folder.c_str()),
                         nullptr};
    const int error = posix_spawnp(&spooler_, "bash", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // A failed spawn leaves the pid unspecified; -1 keeps the destructor from signalling a
        // stranger.
        spooler_ = -1;
        return "bash cannot be started";
    }
    for (int k = 0; client("lpstat -r | grep -q 'scheduler is running'") != 0; ++k) {
        int status = 0;
        if (k == 200 || waitpid(spooler_, &status, WNOHANG) != 0) {
            // Before the 200th try, getting here means waitpid has reaped the child, so its pid is
            // forgotten. On a timeout the pid stays, for the destructor to end the process.
            if (k < 200) spooler_ = -1;
            return "the private spooler did not start:\n" + fileContent(output).value_or("");
        }
        std::this_thread::sleep_for(25ms);
    }
    const std::string capture = "capture:" + (folder_ / "jobs" / (queue + ".job")).string();
    if (client("lpadmin -p " + quoted(queue) + " -E -v " + quoted(capture)) != 0 || client("lpadmin -d " + quoted(queue)) != 0)
        return "the queue cannot be made:\n" + fileContent(folder_ / "client.out").value_or("");
    return "";
}

std::optional<std::string> PrivateSpooler::job(const std::string& queue, double seconds) const {
    // The same path as the capture address in start, so queue must be the name given there.
    const std::filesystem::path path = folder_ / "jobs" / (queue + ".job");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    return fileContent(path);
}

}  // namespace selfdoc::test
