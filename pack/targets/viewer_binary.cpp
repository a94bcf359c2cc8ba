// Finds the data space in a viewer binary and puts a new image into it.
#include "pack/targets/viewer_binary.h"

#include <algorithm>

#include "document/document_image.h"
#include "document/image_format.h"
#include "pack/image/space_marker.h"

namespace selfdoc {

// Locates the single data space in a viewer's bytes by its marker, then either copies it out
// validated or overwrites it in place. The offset from findDataSpace is what carriedImage slices
// at and what placeImage expects; soundSpace checks a slice without needing the binary around it.
// Nothing is kept between calls, so an offset holds only for the bytes that were searched.
Result<size_t> findDataSpace(const std::vector<uint8_t>& binary) {
    std::vector<size_t> found;
    auto at = binary.begin();
    // A marker inside a space already found is part of its document, not a second space.
    while ((at = std::search(at, binary.end(), dataSpaceMarker.begin(), dataSpaceMarker.end())) != binary.end()) {
        const size_t offset = size_t(at - binary.begin());
        // With a space at 1000, a hit at 1000 + dataSpaceSize - 1 is skipped, while one at 1000 +
        // dataSpaceSize counts as a second space.
        if (found.empty() || offset >= found.back() + dataSpaceSize) found.push_back(offset);
        ++at;
    }
    if (found.empty()) return PackError{"not a selfdoc viewer: it holds no data space"};
    if (found.size() > 1)
        return PackError{"not a usable selfdoc viewer: it holds " + std::to_string(found.size()) +
                         " data space markers, not one"};
    if (binary.size() - found.front() < dataSpaceSize)
        return PackError{"not a usable selfdoc viewer: its data space is cut short"};
    if (binary[found.front() + versionAddress] != imageFormatVersion)
        return PackError{"not a usable selfdoc viewer: its data space has format " +
                         std::to_string(binary[found.front() + versionAddress]) + ", this tool writes " +
                         std::to_string(imageFormatVersion)};
    return found.front();
}

Result<std::vector<uint8_t>> carriedImage(const std::vector<uint8_t>& binary) {
    const Result<size_t> offset = findDataSpace(binary);
    if (!offset) return offset.error();
    // The slice stays in bounds because findDataSpace has already refused a space cut short.
    return soundSpace(std::vector<uint8_t>(binary.begin() + long(*offset), binary.begin() + long(*offset + dataSpaceSize)));
}

Result<std::vector<uint8_t>> soundSpace(std::vector<uint8_t> space) {
    if (const ImageProblem problem = validateImage(DocumentImage(space.data())); problem != ImageProblem::none) {
        const std::string description = describeImageProblem(problem);
        // A viewer without a document is not damaged, so that problem keeps its plain description.
        return PackError{problem == ImageProblem::noDocument ? description : "its document is damaged: " + description};
    }
    return space;
}

void placeImage(std::vector<uint8_t>& binary, size_t offset, const std::vector<uint8_t>& image) {
    // Overwrites and never grows the binary: offset + image.size() must not exceed its size.
    std::copy(image.begin(), image.end(), binary.begin() + long(offset));
}

}  // namespace selfdoc
