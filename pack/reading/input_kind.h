// What an input file holds before it is read as text: gzip is read through zlib, and a
// binary file (NUL bytes, a known program or archive header) is not taken for a text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "pack/pack_error.h"

namespace selfdoc {

bool isGzip(const std::string& bytes);

// The text inside a gzip file, read up to one byte past `limit`, or why it cannot be read.
Result<std::string> gunzip(const std::string& bytes, size_t limit);

// Why the bytes are not text ("an ELF program", "a NUL byte at byte 12"), or none.
std::optional<std::string> binaryKind(const std::string& bytes);

// The text of an input: gzip unpacked, a binary file refused unless its bytes are asked for.
Result<std::string> textOfInput(std::string bytes, size_t limit, bool bytesAsked);

}  // namespace selfdoc
