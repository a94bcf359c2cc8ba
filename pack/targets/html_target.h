// Makes browser viewers: one HTML page whose image slot holds the document image, gzipped, in base64.
#pragma once

#include <cstdint>
#include <vector>

#include "pack/pack_error.h"

namespace selfdoc {

// An error when the page has no image slot or no title, once each, to carry a document in.
Status isHtmlViewer(const std::vector<uint8_t>& viewer);

// The page `viewer` (the stub or any packed page) carrying `image`, a data space made by
// buildImage: its used part in the slot, its title as the page's title.
Result<std::vector<uint8_t>> packHtmlViewer(const std::vector<uint8_t>& viewer, const std::vector<uint8_t>& image);

// The data space the page carries, whole and validated.
Result<std::vector<uint8_t>> htmlCarriedSpace(const std::vector<uint8_t>& viewer);

// Whether the bytes look like a page with an image slot.
bool looksLikeHtmlViewer(const std::vector<uint8_t>& viewer);

}  // namespace selfdoc
