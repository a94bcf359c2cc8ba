// Real files in the tests: read whole, written whole, and a test fails loudly where it cannot.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace selfdoc::test {

// The whole content of a file, or nothing when it cannot be read. A read that fails after the
// open (a /proc file whose process has just ended) is nothing too, not an exception.
inline std::optional<std::string> fileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

// The whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) { return fileContent(path).value_or(""); }

inline void writeContent(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace selfdoc::test
