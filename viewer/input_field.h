// The one-line entry field shared by go to line, find and write or print, and its prompts.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace selfdoc {

inline constexpr uint8_t fieldAttribute = 0x70;
inline constexpr uint8_t maxFieldCapacity = 127;

inline constexpr uint8_t escapeCharacter = 0x1B;
inline constexpr uint8_t enterCharacter = 0x0D;

// capacity characters at most; text is zero-terminated, with zeros after the terminator.
struct InputField {
    // A capacity outside 1-127 would let the text run past its buffer, so it is held to that range.
    explicit constexpr InputField(uint8_t fieldCapacity)
        : capacity(std::clamp<uint8_t>(fieldCapacity, 1, maxFieldCapacity)) {}

    uint8_t capacity;
    std::array<uint8_t, maxFieldCapacity + 1> text{};
};

// Edits field at the cursor, which stands on its first cell; returns the key that ended
// the entry: Enter (0Dh) or Esc (1Bh, the text then all zero). insertMode is shared by all fields.
uint8_t editField(Screen& screen, KeyPort& keys, InputField& field, uint8_t& insertMode);
// Number of characters before the terminator.
uint8_t fieldLength(const InputField& field);

// A status-row prompt: CR, the words, then blanks up to the 80th byte, zero-terminated.
using Prompt = std::array<uint8_t, screenColumns + 1>;

constexpr Prompt promptFor(std::string_view words) {
    Prompt prompt{};
    prompt[0] = 0x0D;  // CR: the words start in column 0
    for (size_t k = 1; k < screenColumns; ++k) prompt[k] = k - 1 < words.size() ? uint8_t(words[k - 1]) : ' ';
    return prompt;
}

// Writes prompt by teletype from the cursor; the cells keep their attribute.
void writePrompt(Screen& screen, const Prompt& prompt);

}  // namespace selfdoc
