// The platforms a viewer is made for: the stub each is copied from, how a document image goes
// into it, and how it comes out again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

struct ViewerTarget {
    std::string_view name;      // as --target names it
    // The viewer without a document, relative to the pack tool's folder (the build tree's
    // layout); where it is not there, the installed one in ../libexec/selfdoc/<target>/.
    std::string_view stubName;
    unsigned fileMode;          // of a viewer written: executable, or not
    // Whether a file is a viewer of the target that can carry a document; the error says why not.
    Status (*usable)(const std::vector<uint8_t>& viewer);
    // The stub (or any usable viewer of the target) carrying image, a data space made by
    // buildImage; an error when the document does not fit it.
    Result<std::vector<uint8_t>> (*carry)(const std::vector<uint8_t>& viewer, const std::vector<uint8_t>& image);
    // The whole data space a viewer of the target carries, validated.
    Result<std::vector<uint8_t>> (*carried)(const std::vector<uint8_t>& viewer);
    // Whether the bytes are a viewer of this target, as far as a glance tells.
    bool (*recognises)(const std::vector<uint8_t>& viewer);
};

// The target of this name, or nullptr.
const ViewerTarget* findTarget(std::string_view name);
// The target a viewer file is made for, told from its bytes, or nullptr.
const ViewerTarget* targetOf(const std::vector<uint8_t>& viewer);
// Where no --target is given.
const ViewerTarget& defaultTarget();
// Every target's name, for messages: "linux-x86_64, linux-aarch64, unix, dos".
std::string targetNames();

}  // namespace selfdoc
