// Finds the data space in a viewer binary and puts a new image into it.
#include "pack/viewer_binary.h"

#include <algorithm>

#include "document/document_image.h"
#include "document/image_format.h"
#include "pack/space_marker.h"

namespace selfdoc {

// Searches a viewer's bytes for the data space marker and reports either an offset or a reason in
// words. carriedImage builds on that search and validates what it copies out; placeImage does no
// search or check and relies on the offset it is given. On failure the offset stays 0, which is
// also a possible real position, so error has to be tested first.
DataSpaceLocation findDataSpace(const std::vector<uint8_t>& binary) {
    DataSpaceLocation location;
    std::vector<size_t> found;
    auto at = binary.begin();
    // A marker inside a space already found is part of its document, not a second space.
    while ((at = std::search(at, binary.end(), dataSpaceMarker.begin(), dataSpaceMarker.end())) != binary.end()) {
        const size_t offset = size_t(at - binary.begin());
        if (found.empty() || offset >= found.back() + dataSpaceSize) found.push_back(offset);
        // Advances one byte, not a whole space, since a jump that long could pass the end of a
        // shortened binary.
        ++at;
    }
    // The order matters: front() needs a non-empty list, and the version byte is read only once
    // the space is known to be whole.
    if (found.empty()) {
        location.error = "not a selfdoc viewer: it holds no data space";
    } else if (found.size() > 1) {
        location.error = "not a usable selfdoc viewer: it holds " + std::to_string(found.size()) +
                         " data space markers, not one";
    } else if (binary.size() - found.front() < dataSpaceSize) {
        location.error = "not a usable selfdoc viewer: its data space is cut short";
    } else if (binary[found.front() + versionAddress] != imageFormatVersion) {
        location.error = "not a usable selfdoc viewer: its data space has format " +
                         std::to_string(binary[found.front() + versionAddress]) + ", this tool writes " +
                         std::to_string(imageFormatVersion);
    } else {
        location.offset = found.front();
    }
    return location;
}

// On success error is left untouched, so an old message may remain in it; the non-empty result is
// what tells success.
std::vector<uint8_t> carriedImage(const std::vector<uint8_t>& binary, std::string& error) {
    const DataSpaceLocation location = findDataSpace(binary);
    if (!location.error.empty()) {
        error = location.error;
        return {};
    }
    std::vector<uint8_t> space(binary.begin() + long(location.offset),
                               binary.begin() + long(location.offset + dataSpaceSize));
    if (const ImageProblem problem = validateImage(DocumentImage(space.data())); problem != ImageProblem::none) {
        error = problem == ImageProblem::noDocument ? describeImageProblem(problem)
                                                    : std::string("its document is damaged: ") + describeImageProblem(problem);
        return {};
    }
    return space;
}

void placeImage(std::vector<uint8_t>& binary, size_t offset, const std::vector<uint8_t>& image) {
    std::copy(image.begin(), image.end(), binary.begin() + long(offset));
}

}  // namespace selfdoc
