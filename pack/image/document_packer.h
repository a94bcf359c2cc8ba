// The whole pack path for one document: input bytes and a title in, a data space image out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"
#include "pack/reading/document_source.h"

namespace selfdoc {

// title is already code page 437 (see encodeTitle). Returns the data space, or the first
// thing that keeps the document from packing; for characters that cannot be packed, the
// first of them, with the next ones and what to do about them in `more`.
Result<std::vector<uint8_t>> packDocument(std::string_view input, std::string_view title,
                                          const DecodeSettings& settings);

// The same for a document already decoded with settings.
Result<std::vector<uint8_t>> packDecoded(const DecodedDocument& document, std::string_view title,
                                         const DecodeSettings& settings);

// Why an input longer than inputLimitFor(settings) is refused unread.
std::string tooLargeToRead(const DecodeSettings& settings);

}  // namespace selfdoc
