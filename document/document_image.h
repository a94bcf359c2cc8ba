// Read access to the document image in the data space, and its validation.
#pragma once

#include <cstdint>
#include <optional>

#include "document/image_format.h"

namespace selfdoc {

inline constexpr uint8_t CR = 0x0D;
inline constexpr uint8_t LF = 0x0A;

class DocumentImage {
public:
    // space holds dataSpaceSize bytes; every address below is taken within it.
    explicit DocumentImage(const uint8_t* space) : space_(space) {}

    uint8_t byteAt(uint16_t address) const { return space_[address]; }
    uint16_t wordAt(uint16_t address) const {
        return uint16_t(space_[address] | space_[uint16_t(address + 1)] << 8);
    }

    uint8_t titleByte(uint8_t k) const { return byteAt(uint16_t(titleAddress + k)); }
    uint16_t textLength() const { return wordAt(textLengthAddress); }
    int16_t lineCount() const { return int16_t(wordAt(lineCountAddress)); }
    uint16_t tableAddress() const { return wordAt(tableAddressAddress); }
    // Address of line i's first byte; i = lineCount - 1 gives the end of the text.
    uint16_t lineStart(int16_t i) const { return wordAt(uint16_t(tableAddress() + 2 * i)); }
    const uint8_t* text() const { return space_ + textAddress; }
    const uint8_t* space() const { return space_; }

private:
    const uint8_t* space_;
};

// Address of byte p of line i, the bytes before it skipped unread (markup included), or
// nothing when p is at or beyond the line's CR. p is wide so that an offset + 1 never wraps.
std::optional<uint16_t> lineByteAddress(const DocumentImage& image, int16_t i, int32_t p);

enum class ImageProblem : uint8_t {
    none,
    noDocument,
    textTooLong,
    badLineCount,
    tableOutsideSpace,
    badFirstEntry,
    badLastEntry,
    entriesOutOfOrder,
    lineWithoutCrLf,
    strayLineBreak,
};

// The CR and LF bytes among the `count` from `from`, read one at a time.
uint32_t lineBreaksIn(const uint8_t* from, uint32_t count);
// The same count, as a face may make it faster for its machine.
using LineBreakCount = uint32_t (*)(const uint8_t* from, uint32_t count);

// Checks everything the viewer relies on, so a damaged image is never drawn.
ImageProblem validateImage(const DocumentImage& image, LineBreakCount countLineBreaks = lineBreaksIn);
const char* describeImageProblem(ImageProblem problem);

}  // namespace selfdoc
