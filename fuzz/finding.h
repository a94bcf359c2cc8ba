// What a fuzz check reports: nothing, or the first fault it saw, in words.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace selfdoc::fuzz {

using Finding = std::optional<std::string>;

// A fuzz target turns a finding into a crash, so the fuzzer keeps the input.
inline void abortOnFinding(const char* target, const Finding& finding) {
    if (!finding) return;
    std::fprintf(stderr, "%s: %s\n", target, finding->c_str());
    std::abort();
}

}  // namespace selfdoc::fuzz
