// The document as a reader sees it, for a standard output that is not a terminal.
#include "platform/unix/reader_text.h"

#include "document/markup.h"
#include "platform/unix/write_all.h"

namespace selfdoc {

namespace {

// Collects the output in a buffer that goes out whenever it is nearly full.
class Output {
public:
    explicit Output(int fd) : fd_(fd) {}

    bool glyph(uint8_t byte, GlyphSet glyphs) {
        if (!makeRoom()) return false;
        const char32_t c = glyphFor(byte, glyphs);
        if (glyphs == GlyphSet::unicode) {
            used_ += encodeUtf8(c, buffer_ + used_);
        } else {
            buffer_[used_++] = char(c);
        }
        return true;
    }
    bool lineEnd() {
        if (!makeRoom()) return false;
        buffer_[used_++] = '\n';
        return true;
    }
    bool flush() {
        const bool written = writeAll(fd_, buffer_, used_);
        used_ = 0;
        return written;
    }

private:
    bool makeRoom() { return used_ + 4 <= sizeof buffer_ || flush(); }

    int fd_;
    char buffer_[4096];
    size_t used_ = 0;
};

}  // namespace

bool writeReaderText(int fd, const DocumentImage& image, GlyphSet glyphs) {
    Output out(fd);
    for (int16_t i = 0; i + 1 < image.lineCount(); ++i) {
        for (uint16_t at = image.lineStart(i);;) {
            const MarkupItem item = readMarkupAt(image, at);
            if (item.kind == Markup::lineEnd) break;
            at = uint16_t(at + item.length);
            if (item.takesCell() && !out.glyph(item.value, glyphs)) return false;
        }
        if (!out.lineEnd()) return false;
    }
    return out.flush();
}

}  // namespace selfdoc
