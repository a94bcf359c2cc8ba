// The file services over POSIX: the shared file policy over open(2), rename(2), fallocate and lp.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/shared/file_policy.h"
#include "platform/unix/printer_port.h"

namespace selfdoc {

// How long a printer job may take from open to close before its lp is stopped.
inline constexpr int defaultPrinterWaitMilliseconds = 5000;

// What the POSIX primitives keep. A name is taken relative to the working directory, exactly as
// given; a failure is -errno.
struct PosixNative {
    struct File {
        int fd = -1;
        SpoolerJob job{};
        Deadline deadline = 0;          // printer: when lp is given up
        char path[PATH_MAX];            // created: the name to remove; replacing: the file replaced
        char temporary[PATH_MAX + 16];  // replacing: the file written
    };

    explicit PosixNative(int printerWaitMilliseconds = defaultPrinterWaitMilliseconds)
        : printerWait(printerWaitMilliseconds) {}

    int printerWait;
    SpoolerProblem printerProblem{};
};

extern template class FilePolicy<PosixNative>;
using PosixFiles = FilePolicy<PosixNative>;

}  // namespace selfdoc
