// Makes viewers for every machine in one file: the DOS program, the Windows console program and a
// POSIX shell script that rebuilds the static Linux viewer of the machine it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// The viewers such a file joins, each a stub or any viewer of its target.
struct AnyViewers {
    std::vector<uint8_t> dos, windows, x86_64, aarch64;
};

// One file carrying `image`, a data space made by buildImage, for all of them. The Linux and the
// Windows viewers share one copy of the image; the DOS viewer carries its own.
Result<std::vector<uint8_t>> packAnyViewer(const AnyViewers& viewers, const std::vector<uint8_t>& image);

// Whether the bytes begin as such a file.
bool looksLikeAnyViewer(const std::vector<uint8_t>& viewer);

// The data space such a file carries, whole and validated.
Result<std::vector<uint8_t>> anyCarriedSpace(const std::vector<uint8_t>& viewer);

// What to name the file on each machine, for the author; `output` as the file was written.
std::string anyNamingAdvice(const std::string& output);

}  // namespace selfdoc
