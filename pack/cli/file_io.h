// The pack tool's files: reading INPUT and viewers with limits, writing OUTPUT whole or not at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pack/pack_error.h"

namespace selfdoc {

// The largest file taken for a viewer binary.
inline constexpr size_t viewerSizeLimit = size_t(256) << 20;

// Reads a regular file, or standard input for "-", stopping after limit + 1 bytes: more
// than limit bytes read means the file is longer than limit. A directory, a FIFO or a
// device given by name is refused.
Result<std::string> readInput(const std::string& path, size_t limit);

// Writes bytes to a temporary file beside path and renames it over path once complete,
// so path is either left as it was or holds all of bytes. mode is the file's mode before
// the umask. Only a regular file (or nothing) at path is replaced.
Status writeFileWhole(const std::string& path, std::string_view bytes, unsigned mode);

Status writeStandardOutput(std::string_view bytes);

// True when output names an existing file that input (a path, or - for standard input) is.
bool sameFile(const std::string& input, const std::string& output);

// The name to show for path in messages: "<stdin>" for "-", else as shownValue shows it.
std::string displayName(const std::string& path);

}  // namespace selfdoc
