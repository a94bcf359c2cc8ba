// The POSIX shell script in the header of a file for every machine: it rebuilds the static Linux
// viewer of the machine it runs on from the file's parts and runs it.
#pragma once

#include <cstddef>
#include <string>

namespace selfdoc {

// Where a Linux viewer's bytes lie in the file: those before its data space (gzipped), those
// after, and the document image they share (its used part; zeros make up the rest of the space).
struct ElfParts {
    size_t prefixAt = 0, prefixLength = 0;
    size_t suffixAt = 0, suffixLength = 0;
    std::string key;  // the whole viewer's content hash, naming it in the cache
};
struct SharedImage {
    size_t at = 0, length = 0;
};

// The script, from the line after the header's to its last, `exit`. It keeps the viewer it
// rebuilt in $XDG_CACHE_HOME/selfdoc/MACHINE/KEY, one for each machine, and starts that one
// while it is there; where there is no cache to keep it in, it runs the viewer from a
// temporary file that it removes.
std::string anyScript(const ElfParts& x86_64, const ElfParts& aarch64, const SharedImage& image);

// The environment variable that tells the Linux viewer the name it was started by.
inline constexpr const char* shownNameVariable = "SELFDOC_SHOWN_NAME";

}  // namespace selfdoc
