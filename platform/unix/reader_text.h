// The document as a reader sees it, for a standard output that is not a terminal.
#pragma once

#include "document/document_image.h"
#include "platform/unix/painter/glyphs.h"

namespace selfdoc {

// Writes every line to fd with its markup read as the screen reads it (colour codes and
// markers dropped, ~~ one tilde), each byte as its glyph in `glyphs`, and LF for CR LF.
// False when the output failed.
bool writeReaderText(int fd, const DocumentImage& image, GlyphSet glyphs);

}  // namespace selfdoc
