// The single-byte character sets an author's file may be written in, read through iconv.
#include "pack/reading/single_byte_charset.h"

#include <iconv.h>

#include <array>

namespace selfdoc {

namespace {

using CharsetTable = std::array<char32_t, 256>;

constexpr char32_t undefined = 0xFFFFFFFF;

// One byte through iconv into UTF-32 (little-endian, so that no byte-order mark comes first).
char32_t convertByte(iconv_t converter, uint8_t b) {
    char in[1] = {char(b)};
    unsigned char out[4] = {};
    char* inAt = in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == size_t(-1) || outLeft != 0) return undefined;
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

CharsetTable makeTable(const char* name) {
    CharsetTable table;
    table.fill(undefined);
    const iconv_t converter = iconv_open("UTF-32LE", name);
    if (converter == iconv_t(-1)) return table;
    for (size_t b = 0; b < table.size(); ++b) table[b] = convertByte(converter, uint8_t(b));
    iconv_close(converter);
    return table;
}

const CharsetTable& tableOf(SingleByteCharset charset) {
    static const CharsetTable latin1 = makeTable("ISO-8859-1");
    static const CharsetTable cp1252 = makeTable("CP1252");
    return charset == SingleByteCharset::latin1 ? latin1 : cp1252;
}

}  // namespace

std::optional<char32_t> characterOf(SingleByteCharset charset, uint8_t b) {
    const char32_t c = tableOf(charset)[b];
    if (c == undefined) return std::nullopt;
    return c;
}

}  // namespace selfdoc
