// The programs under test, and documents packed into viewers of their own in a temporary folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_harness.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc::e2e {

inline constexpr const char* shippedViewer = SELFDOC_VIEWER_PATH;
inline constexpr const char* packTool = SELFDOC_PACK_PATH;
inline constexpr const char* stubViewer = SELFDOC_STUB_PATH;

// A viewer in an 80 x 25 xterm-256color terminal, its standard error kept off the screen.
TerminalOptions viewerTerminal(const std::string& viewer);
// Waits until the viewer waits for a command key: the status row drawn, the cursor at its end.
bool waitForCommandKey(Terminal& t);

// A file of the source tree, by its path in the repository.
std::string sourceFile(std::string_view relativePath);

// The lines of a text with CR LF line ends, without their line ends.
std::vector<std::string> linesOf(std::string_view text);
// A line's bytes as the screen shows them: ~hh colour codes and ~#c markers left out, ~~ as one
// tilde. A tilde before a single hex digit is not looked for: the lines this reads have none.
std::string shownText(std::string_view line);
bool writeFile(const std::string& path, std::string_view bytes, bool executable = false);

// A folder of its own in the temporary directory, removed with everything in it.
using TemporaryFolder = test::ScratchDirectory;
using test::readFile;

// Packs `text` (code page 437, taken as it is) under `title` into a viewer made from the stub,
// or with a target named, from that target's stub beside the pack tool. Returns the viewer's
// path, or nothing with the pack tool's complaint in `error`.
std::optional<std::string> packDocument(const TemporaryFolder& folder, std::string_view name, std::string_view text,
                                        std::string_view title, std::string& error, std::string_view target = {});
// The same, for a test that cannot go on without the viewer: the pack tool's complaint fails it.
std::string packedViewer(const TemporaryFolder& folder, std::string_view name, std::string_view text,
                         std::string_view title, std::string_view target = {});

// Where the viewer's data space begins in a viewer binary: at its marker, which occurs once.
std::optional<size_t> findDataSpace(std::string_view binary);

}  // namespace selfdoc::e2e
