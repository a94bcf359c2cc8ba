// The manual as a viewer for every machine (--target any) beside the static x86-64 viewer: their
// sizes, and their start-up to the first complete screen in one run, taking turns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bench/startup_time.h"

namespace selfdoc::bench {

struct AnyStartup {
    std::optional<uint64_t> staticSize, anySize;
    StartupTimes staticViewer;  // ./notes
    StartupTimes cached;        // sh NOTES.EXE, its viewer kept in the cache from the run before
    StartupTimes uncached;      // sh NOTES.EXE with no cache: rebuilt into a temporary file each time
    std::string problem;        // why nothing was measured, or empty
};

// Packs the manual with `packTool` into both in `workFolder`, then measures `rounds` rounds.
AnyStartup measureAnyStartup(const std::string& packTool, const std::string& manual, const std::string& workFolder,
                             int rounds);

}  // namespace selfdoc::bench
