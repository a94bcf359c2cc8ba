// The first bytes of a file for every machine: an MZ header to DOS and Windows, and to a POSIX
// shell an assignment of a quoted string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace selfdoc {

// The MZ header's 64 bytes, then the quote that closes the string and a newline.
inline constexpr size_t anyHeaderLength = 0x42;

// What every such file begins with, up to the first field that differs. To a shell, MZ=' opens
// a quoted string that holds the header's fields and ends after them; its first line holds no
// control byte (dash runs no file as a script whose first line does), and a $ and a newline
// come before the first NUL (zsh runs no such file as a script otherwise). To DOS: 273Dh bytes
// in the last page, which it does not read; 10Ah pages (and 100h more for each step above); 101h
// relocations, all of one word in the PSP's first FCB, which the viewer does not use; a header
// of 124h paragraphs; memory past the load module of at least 0Ah paragraphs.
inline constexpr std::string_view anyHeaderLead{"MZ='\n", 5};

// The DOS and Windows fields that differ from file to file.
struct AnyHeaderFields {
    uint8_t pagesAbove = 0;      // the page count is 10Ah + 100h x this
    uint32_t extraParagraphs = 0;  // memory needed past the load module; the header asks at least this
    uint16_t relocationsAt = 0;  // where the relocation table lies in the file
    uint32_t peHeaderAt = 0;
};

inline constexpr uint16_t anyRelocationCount = 0x101;
inline constexpr size_t anyDosHeaderBytes = 0x124 * 16;  // where DOS finds the load module

// The page count that covers `bytes` of header and load module, in steps above 10Ah.
uint8_t anyPagesAbove(size_t bytes);
// The bytes such a header makes DOS load, header included.
size_t anyLoadedBytes(uint8_t pagesAbove);

// The header, or nothing when a field's bytes would end the quoted string early; then the
// caller moves the field.
std::optional<std::array<uint8_t, anyHeaderLength>> anyHeader(const AnyHeaderFields& fields);

// The relocation table the header points at: every entry adds the load segment to one word of
// the PSP that nothing reads.
std::vector<uint8_t> anyRelocationTable();

// Whether a value, little-endian, holds a byte that would end the header's quoted string.
bool endsTheQuote(uint32_t value);

}  // namespace selfdoc
