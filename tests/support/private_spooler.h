// A private print spooler for the tests (tests/spooler/private-cupsd.sh): raw queues, the first
// the default, each copying its jobs to a file. The Unix printer tests and the Windows viewer's
// printing functions under wine reach it through the environment it names.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace selfdoc::test {

class PrivateSpooler {
public:
    PrivateSpooler();
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Starts the spooler with these queues, the first the default; an error, or empty.
    std::string start(const std::vector<std::string>& queues);
    // What a client needs to reach it: CUPS_SERVER and CUPS_SERVERROOT.
    std::vector<std::string> environment() const;
    const std::filesystem::path& folder() const { return folder_; }

    // The file a queue's jobs are copied to.
    std::filesystem::path capture(const std::string& queue) const;
    // The job the queue received, once its backend has written it (at most `seconds`).
    std::optional<std::string> job(const std::string& queue, double seconds) const;
    bool anyJobDelivered() const;

    // A spooler that hangs, answers again, or is gone.
    void suspend();
    void resume();
    void stop();
    bool running() const { return spooler_ > 0; }

private:
    // A client program run against this spooler; its exit status, what it said in `said`.
    int client(const std::vector<std::string>& arguments, std::string* said = nullptr) const;

    std::filesystem::path folder_;
    pid_t spooler_ = -1;
};

}  // namespace selfdoc::test
