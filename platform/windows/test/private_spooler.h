// A private print spooler (tests/spooler/private-cupsd.sh) with one raw queue, the default,
// that copies its jobs to a file: what the Windows viewer's printing functions reach under wine.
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

    // Starts the spooler with its queue `queue`; an error, or empty.
    std::string start(const std::string& queue);
    // What a client needs to reach it: CUPS_SERVER and CUPS_SERVERROOT.
    std::vector<std::string> environment() const;
    // The job the queue received, once its backend has written it (at most `seconds`).
    std::optional<std::string> job(const std::string& queue, double seconds) const;

private:
    int client(const std::string& arguments) const;

    std::filesystem::path folder_;
    pid_t spooler_ = -1;
};

}  // namespace selfdoc::test
