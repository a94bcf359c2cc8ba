// The document as a reader sees it, for a standard output that is not a terminal.
#include "platform/unix/reader_text.h"

#include <cstring>

#include "console/cp437.h"
#include "platform/shared/text_as_read.h"
#include "platform/unix/write_all.h"

namespace selfdoc {

bool DescriptorText::text(const char* bytes, size_t length) {
    // Text that would overfill the buffer goes straight to the descriptor, after the flush that
    // keeps the order: with 4090 bytes held, 10 more make 4100 > 4096.
    if (used_ + length > sizeof buffer_) return flush() && writeAll(fd_, bytes, length);
    std::memcpy(buffer_ + used_, bytes, length);
    used_ += length;
    return true;
}

bool DescriptorText::glyph(uint8_t cellByte) {
    // Four bytes are free after this, so the encoded glyph is stored without a further check.
    if (!makeRoom()) return false;
    const char32_t c = glyphFor(cellByte, glyphs_);
    if (glyphs_ == GlyphSet::unicode) {
        used_ += encodeUtf8(c, buffer_ + used_);
    } else {
        buffer_[used_++] = char(c);
    }
    return true;
}

bool DescriptorText::lineEnd() {
    if (!makeRoom()) return false;
    buffer_[used_++] = '\n';
    return true;
}

bool DescriptorText::flush() {
    const bool written = writeAll(fd_, buffer_, used_);
    // Emptied even after a failed write, so the destructor's flush does not send these bytes
    // again.
    used_ = 0;
    return written;
}

bool writeReaderText(int fd, const DocumentImage& image, GlyphSet glyphs) {
    DescriptorText out(fd, glyphs);
    // Flushed here because the destructor would discard a failure.
    return writeTextAsRead(image, out) && out.flush();
}

}  // namespace selfdoc
