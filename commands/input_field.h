// The one-line entry field shared by go to line, find and write or print.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

namespace selfdoc {

inline constexpr uint8_t fieldAttribute = 0x70;
inline constexpr uint8_t maxFieldCapacity = 127;

// capacity characters at most; text is zero-terminated, with zeros after the terminator.
struct InputField {
    explicit constexpr InputField(uint8_t fieldCapacity) : capacity(fieldCapacity) {}

    uint8_t capacity;
    std::array<uint8_t, maxFieldCapacity + 1> text{};
};

// Returns the key that ended the entry: Enter (0Dh) or Esc (1Bh).
uint8_t editField(Console& console, InputField& field, uint8_t& insertMode);
void drawField(Console& console, const InputField& field);
void clearField(InputField& field);
// Number of characters before the terminator.
uint8_t fieldLength(const InputField& field);

}  // namespace selfdoc
