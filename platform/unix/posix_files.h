// The file services over POSIX: files written whole or not at all, devices, and the printer ports.
#pragma once

#include <climits>
#include <cstdint>

#include "console/console.h"
#include "platform/unix/printer_port.h"

namespace selfdoc {

// How long a printer job may take from open to close before its lp is stopped.
inline constexpr int defaultPrinterWaitMilliseconds = 5000;

// A name is taken relative to the working directory, exactly as given. A new file that
// is not written completely is removed; an existing regular file is replaced only once
// the new content is complete (through a temporary beside it), or, where no temporary
// can be made, written in place and cut to what was written (emptied on a failure).
class PosixFiles final : public FileService {
public:
    explicit PosixFiles(int printerWaitMilliseconds = defaultPrinterWaitMilliseconds)
        : printerWait_(printerWaitMilliseconds) {}
    ~PosixFiles();
    PosixFiles(const PosixFiles&) = delete;
    PosixFiles& operator=(const PosixFiles&) = delete;

    int16_t createFile(const char* name) override;
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t handle) override;
    // The system's words for an errno (a failure is -errno), or the printer's problem.
    const char* describeFailure(int16_t failure) override;

    // The failure of a printer job, told by printerProblem_.
    static constexpr int16_t printerFailure = -0x7000;

private:
    enum class Kind : uint8_t {
        created,    // made by this create: removed unless written completely
        replacing,  // a temporary that replaces path once complete
        inPlace,    // an existing regular file written from its start
        device,     // anything not a regular file: written as it is
        printer,
    };
    struct OpenFile {
        int fd = -1;  // -1: a free slot
        Kind kind = Kind::device;
        SpoolerJob job{};
        Deadline deadline{};  // printer: when lp is given up
        uint64_t written = 0;
        bool failed = false;
        char path[PATH_MAX];            // created: the name to remove; replacing: the file replaced
        char temporary[PATH_MAX + 16];  // replacing: the file written
    };
    // The viewer writes one file at a time; a few more may be open while one is tried.
    static constexpr int mostOpen = 4;

    int16_t openExisting(int fd, const char* name);
    int16_t openPrinter(int port);
    int16_t track(int fd, Kind kind, const char* path = "", const char* temporary = "", SpoolerJob job = {},
                  Deadline deadline = 0);
    OpenFile* find(int16_t handle);
    int16_t finish(const OpenFile& file);
    static int16_t completeReplacement(const OpenFile& file);

    int printerWait_;
    OpenFile open_[mostOpen];
    SpoolerProblem printerProblem_{};
};

}  // namespace selfdoc
