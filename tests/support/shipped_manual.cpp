// The manual the shipped viewers carry, as content/ holds it.
#include "tests/support/shipped_manual.h"

#include <stdexcept>

#include "tests/support/scratch_directory.h"

namespace selfdoc::test {

namespace {

// Reads the manual's text and title from content/ under the source directory fixed at build time.
// A missing or empty file throws instead of yielding an empty string, and only the title has its
// trailing line ends removed.
std::string contentFile(const char* name) {
    const std::string path = std::string(SELFDOC_SOURCE_DIR) + "/content/" + name;
    std::optional<std::string> text = fileContent(path);
    if (!text || text->empty()) throw std::runtime_error("cannot read " + path);
    return *text;
}

}  // namespace

std::string shippedManualText() { return contentFile("manual.txt"); }

std::string shippedManualTitle() {
    std::string title = contentFile("title.txt");
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    return title;
}

}  // namespace selfdoc::test
