// The document as a reader sees it, for a standard output that is not a terminal.
#pragma once

#include "document/document_image.h"
#include "platform/shared/text_output.h"
#include "platform/unix/painter/glyphs.h"

namespace selfdoc {

// Text for a reader on a descriptor: cells as their glyphs in `glyphs`, lines ended by LF;
// collected in a buffer that goes out whenever it is nearly full, and at the end.
class DescriptorText final : public TextOutput {
public:
    DescriptorText(int fd, GlyphSet glyphs) : fd_(fd), glyphs_(glyphs) {}
    ~DescriptorText() { flush(); }
    DescriptorText(const DescriptorText&) = delete;
    DescriptorText& operator=(const DescriptorText&) = delete;

    using TextOutput::text;
    bool text(const char* bytes, size_t length) override;
    bool glyph(uint8_t cellByte) override;
    bool lineEnd() override;
    const char* lineEndName() const override { return "LF"; }
    bool flush();

private:
    bool makeRoom() { return used_ + 4 <= sizeof buffer_ || flush(); }

    int fd_;
    GlyphSet glyphs_;
    char buffer_[4096];
    size_t used_ = 0;
};

// Writes every line to fd with its markup read as the screen reads it (colour codes and
// markers dropped, ~~ one tilde), each byte as its glyph in `glyphs`, and LF for CR LF.
// False when the output failed.
bool writeReaderText(int fd, const DocumentImage& image, GlyphSet glyphs);

}  // namespace selfdoc
