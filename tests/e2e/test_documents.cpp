// The programs under test, and documents packed into viewers of their own in a temporary folder.
#include "tests/e2e/test_documents.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/image_format.h"
#include "tests/support/terminal_harness.h"

namespace selfdoc::e2e {

// Makes the viewers the end-to-end tests run and the texts they compare with the screen.
// packedViewer calls packDocument, which saves the text through writeFile and runs the pack tool
// on it; the path that comes back becomes the command of the terminal that viewerTerminal
// describes, and waitForCommandKey then tells when keys may be sent. linesOf and shownText work on
// the document side and turn packed source text into the characters expected on screen.
TerminalOptions viewerTerminal(const std::string& viewer) {
    TerminalOptions options;
    options.command = {viewer};
    options.separateStandardError = true;
    return options;
}

// Rows and columns count from 0, so 24, 79 is the bottom right cell. A status row that shows a
// notice instead of the key list does not match.
bool waitForCommandKey(Terminal& t) {
    return t.waitUntil([](const Terminal& s) {
        return s.cursor() == Position{24, 79} && s.rowText(24).starts_with("Esc=Quit");
    });
}

// Text after the last CR LF is dropped: "a\r\n\r\nb" gives "a" and an empty line, without "b".
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (size_t end; (end = text.find("\r\n")) != std::string_view::npos; text.remove_prefix(end + 2))
        lines.emplace_back(text.substr(0, end));
    return lines;
}

// For example "~1Fab~~" becomes "ab~": the colour code is passed over, two letters are copied, and
// the doubled tilde counts once. A tilde at the very end is kept.
std::string shownText(std::string_view line) {
    const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    std::string shown;
    for (size_t k = 0; k < line.size(); ++k) {
        if (line[k] == '~' && k + 1 < line.size()) {
            if (line[k + 1] == '~') {
                shown += '~';
                ++k;
                continue;
            }
            if (line[k + 1] == '#') {
                // Two here and one from the loop pass over the tilde, the # and the character
                // after it.
                k += 2;
                continue;
            }
            if (k + 2 < line.size() && isHex(line[k + 1]) && isHex(line[k + 2])) {
                k += 2;
                continue;
            }
        }
        shown += line[k];
    }
    return shown;
}

std::string sourceFile(std::string_view relativePath) {
    return std::string(SELFDOC_SOURCE_DIR) + "/" + std::string(relativePath);
}

bool writeFile(const std::string& path, std::string_view bytes, bool executable) {
    {
        // The scope closes the stream before chmod and before a caller can run the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    return !executable || chmod(path.c_str(), 0755) == 0;
}

std::optional<std::string> packDocument(const TemporaryFolder& folder, std::string_view name, std::string_view text,
                                        std::string_view title, std::string& error, std::string_view target) {
    // The source and the viewer share the folder and differ in the .txt ending, so a second call
    // with the same name overwrites the first one's source.
    const std::string input = folder.file(std::string(name) + ".txt");
    const std::string output = folder.file(name);
    if (!writeFile(input, text)) {
        error = "cannot write " + input;
        return std::nullopt;
    }
    const std::vector<std::string> stub =
        target.empty() ? std::vector<std::string>{"--viewer", stubViewer} : std::vector<std::string>{"--target", std::string(target)};
    std::vector<std::string> command{packTool};
    command.insert(command.end(), stub.begin(), stub.end());
    command.insert(command.end(), {"--encoding", "cp437", "--from", "markup", "--tabs", "0", "-t", std::string(title), "-o",
                                   output, input});
    const RunResult run = runWithoutTerminal(command);
    if (run.status != 0) {
        error = "selfdoc-pack failed: " + run.standardError;
        return std::nullopt;
    }
    return output;
}

std::string packedViewer(const TemporaryFolder& folder, std::string_view name, std::string_view text,
                         std::string_view title, std::string_view target) {
    std::string error;
    const std::optional<std::string> viewer = packDocument(folder, name, text, title, error, target);
    // An exception lets the path be returned as a plain value; the test framework reports it as a
    // failure.
    if (!viewer) throw std::runtime_error("the pack tool made no viewer " + std::string(name) + ": " + error);
    return *viewer;
}

std::optional<size_t> findDataSpace(std::string_view binary) {
    static constexpr char marker[] = {SELFDOC_DATA_SPACE_MARKER};
    const std::string_view wanted(marker, sizeof marker);
    const size_t at = binary.find(wanted);
    // The second search starts one byte after the first hit, so an overlapping copy is found too.
    // Two hits give nothing, as the place would be ambiguous.
    if (at == std::string_view::npos || binary.find(wanted, at + 1) != std::string_view::npos) return std::nullopt;
    return at;
}

}  // namespace selfdoc::e2e
