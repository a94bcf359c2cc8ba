// Builds a document image (the viewer's 64 KB data space) from code page 437 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/image_format.h"
#include "pack/pack_error.h"

namespace selfdoc {

// Text lines in CR LF text (the line table has one entry more).
size_t countLines(std::string_view text);
// Bytes of documentCapacity that the text and its line table take.
size_t documentUse(std::string_view text);

// text must already have CR LF line ends; title is at most 80 bytes.
// Returns the whole data space, or why the document does not fit.
Result<std::vector<uint8_t>> buildImage(std::string_view text, std::string_view title);

// The text carried by a data space (already validated).
std::string extractText(const std::vector<uint8_t>& space);
// The title line without the NUL padding around it.
std::string extractTitle(const std::vector<uint8_t>& space);

}  // namespace selfdoc
