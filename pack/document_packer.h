// The whole pack path for one document: input bytes and a title in, a data space image out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/document_source.h"

namespace selfdoc {

// Why a document cannot be packed, with its place in the input where there is one.
struct PackError {
    SourcePlace place;
    std::string message;
};

// "FILE:LINE:COLUMN: message", or "FILE: message" without a place.
std::string formatPackError(std::string_view file, const PackError& error);

// title is already code page 437 (see encodeTitle). Returns the data space, or an empty
// vector and the first thing that keeps the document from packing.
std::vector<uint8_t> packDocument(std::string_view input, std::string_view title, const DecodeSettings& settings,
                                  PackError& error);

}  // namespace selfdoc
