// Keys as the console hands them out: character and scan code, and key scripts built from them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace selfdoc::test {

namespace keys {
inline constexpr Key esc{0x1B, 0x01};
inline constexpr Key enter{0x0D, 0x1C};
inline constexpr Key backspace{0x08, 0x0E};
inline constexpr Key left{0x00, 0x4B};
inline constexpr Key right{0x00, 0x4D};
inline constexpr Key up{0x00, 0x48};
inline constexpr Key down{0x00, 0x50};
inline constexpr Key pageUp{0x00, 0x49};
inline constexpr Key pageDown{0x00, 0x51};
inline constexpr Key home{0x00, 0x47};
inline constexpr Key end{0x00, 0x4F};
inline constexpr Key insert{0x00, 0x52};
inline constexpr Key del{0x00, 0x53};
inline constexpr Key ctrlBreak{0x00, 0x00};

// F1-F10 (n = 1 ... 10).
inline Key function(int n) { return {0x00, uint8_t(0x3B + n - 1)}; }

// A typed character with the scan code of its US keyboard key.
inline Key typed(char c) {
    // Scan codes of the US keyboard, by the character each key gives unshifted and shifted.
    static const char* const rows[] = {
        "1234567890-=", "!@#$%^&*()_+", "qwertyuiop[]", "QWERTYUIOP{}",
        "asdfghjkl;'`", "ASDFGHJKL:\"~", "\\zxcvbnm,./", "|ZXCVBNM<>?",
    };
    static const uint8_t firstScan[] = {0x02, 0x02, 0x10, 0x10, 0x1E, 0x1E, 0x2B, 0x2B};
    if (c == ' ') return {0x20, 0x39};
    for (int r = 0; r < 8; ++r) {
        const std::string_view row = rows[r];
        const size_t at = row.find(c);
        if (at == std::string_view::npos) continue;
        const uint8_t scan = r >= 6 && at > 0 ? uint8_t(0x2C + at - 1) : uint8_t(firstScan[r] + at);
        return {uint8_t(c), scan};
    }
    return {uint8_t(c), 0x00};
}

// The keys that type `text`, one per character.
inline std::vector<Key> typing(std::string_view text) {
    std::vector<Key> out;
    for (char c : text) out.push_back(typed(c));
    return out;
}
}  // namespace keys

// One key script after another.
inline std::vector<Key> operator+(std::vector<Key> first, const std::vector<Key>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace selfdoc::test
