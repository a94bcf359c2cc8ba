// The benchmark's tables in Markdown, its goals, and the whole result as one JSON line.
#pragma once

#include <string>

#include "bench/results.h"

namespace selfdoc::bench {

std::string markdownReport(const BenchResult& result);
std::string jsonLine(const BenchResult& result);

}  // namespace selfdoc::bench
