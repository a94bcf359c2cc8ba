// The first bytes of a file for every machine: an MZ header to DOS and Windows, and to a POSIX
// shell an assignment of a quoted string.
#include "pack/targets/any_header.h"

namespace selfdoc {

namespace {

constexpr size_t page = 512;
constexpr size_t leadPages = 0x10A;
constexpr uint16_t leadExtraParagraphs = 0x0A;
// The code runs at 0100h of the PSP's segment, as in a .COM program (pack/targets/dos_target.cpp).
constexpr uint16_t pspSegment = 0xFFF0, programAddress = 0x100;
constexpr uint16_t unusedPspWord = 0x5C;  // the first FCB: DOS fills it, the viewer never reads it

void putWord(std::array<uint8_t, anyHeaderLength>& header, size_t at, uint32_t value, size_t bytes = 2) {
    for (size_t k = 0; k < bytes; ++k) header[at + k] = uint8_t(value >> (8 * k));
}

}  // namespace

uint8_t anyPagesAbove(size_t bytes) {
    uint8_t above = 0;
    while (anyLoadedBytes(above) < bytes) ++above;
    return above;
}

size_t anyLoadedBytes(uint8_t pagesAbove) { return (leadPages + 0x100 * size_t(pagesAbove)) * page; }

bool endsTheQuote(uint32_t value) {
    for (int k = 0; k < 4; ++k)
        if (uint8_t(value >> (8 * k)) == '\'') return true;
    return false;
}

std::optional<std::array<uint8_t, anyHeaderLength>> anyHeader(const AnyHeaderFields& fields) {
    // The byte above the lead's newline must be neither NUL nor a quote.
    const uint8_t pagesHigh = uint8_t(leadPages / 0x100 + fields.pagesAbove);
    const uint32_t extraSteps = fields.extraParagraphs <= leadExtraParagraphs
                                    ? 0
                                    : (fields.extraParagraphs - leadExtraParagraphs + 0xFF) / 0x100;
    if (pagesHigh == 0 || pagesHigh == '\'' || pagesHigh == '\n' || extraSteps > 0xFF || extraSteps == '\'' ||
        endsTheQuote(fields.relocationsAt) || endsTheQuote(fields.peHeaderAt))
        return std::nullopt;
    const uint16_t extra = uint16_t(leadExtraParagraphs + 0x100 * extraSteps);
    std::array<uint8_t, anyHeaderLength> header{};
    putWord(header, 0x00, 'M' | 'Z' << 8);
    putWord(header, 0x02, '=' | '\'' << 8);  // the last page's byte count
    putWord(header, 0x04, leadPages % 0x100 | pagesHigh << 8);
    putWord(header, 0x06, anyRelocationCount);
    putWord(header, 0x08, anyDosHeaderBytes / 16);
    putWord(header, 0x0A, extra);
    putWord(header, 0x0C, extra);
    putWord(header, 0x0E, pspSegment);      // SS; start-up moves the stack at once
    putWord(header, 0x10, programAddress);  // SP
    putWord(header, 0x14, programAddress);  // IP
    putWord(header, 0x16, pspSegment);      // CS
    putWord(header, 0x18, fields.relocationsAt);
    for (size_t at = 0x1C; at < 0x3C; ++at) header[at] = ' ';
    putWord(header, 0x3C, fields.peHeaderAt, 4);
    header[0x40] = '\'';
    header[0x41] = '\n';
    return header;
}

std::vector<uint8_t> anyRelocationTable() {
    std::vector<uint8_t> table;
    for (uint16_t k = 0; k < anyRelocationCount; ++k)
        for (const uint16_t word : {unusedPspWord, pspSegment}) {
            table.push_back(uint8_t(word & 0xFF));
            table.push_back(uint8_t(word >> 8));
        }
    return table;
}

}  // namespace selfdoc
