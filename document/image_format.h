// Where the document's fields lie in the viewer's 64 KB data space, and its limits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

inline constexpr size_t dataSpaceSize = 0x10000;

// The space opens with a marker (found by the pack tool, exactly once in a viewer
// binary) and a format version; the document fields follow at fixed addresses.
inline constexpr uint16_t markerAddress = 0x0000;
inline constexpr uint16_t markerLength = 16;
inline constexpr uint16_t versionAddress = 0x0010;
inline constexpr uint8_t imageFormatVersion = 1;

inline constexpr uint16_t titleAddress = 0x0BAE;
inline constexpr uint16_t titleLength = 80;
inline constexpr uint16_t textLengthAddress = 0x0CEF;
inline constexpr uint16_t lineCountAddress = 0x0CF1;
inline constexpr uint16_t tableAddressAddress = 0x0CF3;
inline constexpr uint16_t textAddress = 0x0CF5;

inline constexpr int16_t maxLineCount = 32767;

// Bytes of the space that text and line table share.
inline constexpr size_t documentCapacity = dataSpaceSize - textAddress;

// Text, table and header must fit the space: textAddress + textLength + 2 * lineCount.
inline constexpr size_t imageSizeFor(size_t textLength, size_t lineCount) {
    return textAddress + textLength + 2 * lineCount;
}

}  // namespace selfdoc

// The marker's bytes, spelled out once so the viewer's initialiser holds its only copy.
#define SELFDOC_DATA_SPACE_MARKER \
    0x7F, 'S', 'E', 'L', 'F', 'D', 'O', 'C', '-', 'S', 'P', 'A', 'C', 'E', 0x1A, 0x00
