// Whether a read document fits the data space, and when it does not, what counts toward it.
#pragma once

#include <optional>
#include <string>

#include "pack/reading/document_source.h"

namespace selfdoc {

// None when the document fits; else the bytes as written, what tab expansion, CR LF and
// --wrap added, the line table and the limit, with the options that change them.
std::optional<std::string> tooLargeMessage(const DecodedDocument& document);

}  // namespace selfdoc
