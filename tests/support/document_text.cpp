// Document texts the tests pack: given lines, or numbered ones.
#include "tests/support/document_text.h"

namespace selfdoc::test {

std::string documentOf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::string numberedLines(int first, int end) {
    std::string out;
    for (int i = first; i < end; ++i) out += "line " + std::to_string(i) + "\r\n";
    return out;
}

}  // namespace selfdoc::test
