// The document as a reader sees it, for a standard output that is no screen.
#pragma once

#include "document/document_image.h"
#include "platform/shared/text_output.h"

namespace selfdoc {

// Writes every line with its markup read as the screen reads it (colour codes and markers
// dropped, ~~ one tilde), each shown byte as its glyph and each CR LF as out's line end.
// False when the output failed.
bool writeTextAsRead(const DocumentImage& image, TextOutput& out);

}  // namespace selfdoc
