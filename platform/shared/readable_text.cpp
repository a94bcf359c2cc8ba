// The text a viewer carries, written out for the reader's own system.
#include "platform/shared/readable_text.h"

#include "console/cp437.h"

namespace selfdoc {

namespace {

constexpr uint8_t carriageReturn = 0x0D, lineFeed = 0x0A;

// One byte of a line: NUL as itself, any other byte as its glyph.
size_t putGlyph(uint8_t byte, uint8_t* out) {
    if (byte == 0) {
        out[0] = 0;
        return 1;
    }
    return encodeUtf8(cp437ToUnicode[byte], reinterpret_cast<char*>(out));
}

}  // namespace

size_t ReadableText::convert(const uint8_t* in, size_t count, size_t& used, uint8_t* out, size_t room) {
    size_t made = 0;
    used = 0;
    while (used < count && room - made >= 4) {
        const uint8_t byte = in[used];
        if (heldCarriageReturn_) {
            heldCarriageReturn_ = false;
            if (byte == lineFeed) {
                if (crlf_) out[made++] = carriageReturn;
                out[made++] = lineFeed;
                ++used;
                continue;
            }
            made += putGlyph(carriageReturn, out + made);
            continue;
        }
        ++used;
        if (byte == carriageReturn) {
            heldCarriageReturn_ = true;
            continue;
        }
        made += putGlyph(byte, out + made);
    }
    return made;
}

size_t ReadableText::finish(uint8_t* out) {
    if (!heldCarriageReturn_) return 0;
    heldCarriageReturn_ = false;
    return putGlyph(carriageReturn, out);
}

}  // namespace selfdoc
