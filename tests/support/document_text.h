// Document texts the tests pack: given lines, or numbered ones.
#pragma once

#include <string>
#include <vector>

namespace selfdoc::test {

// The lines, each ended by CR LF.
std::string documentOf(const std::vector<std::string>& lines);
// "line first" ... "line end-1", each ended by CR LF.
std::string numberedLines(int first, int end);

}  // namespace selfdoc::test
