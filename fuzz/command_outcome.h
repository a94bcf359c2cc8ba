// What each command must have done to the view, told from the view it found and the one it left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/document_image.h"
#include "fuzz/finding.h"
#include "viewer/viewer_state.h"

namespace selfdoc::fuzz {

// Text line i up to, not including, its CR.
inline std::string_view lineContent(const DocumentImage& image, int16_t i) {
    const uint16_t start = image.lineStart(i);
    uint16_t end = start;
    while (image.byteAt(end) != CR) ++end;
    return {reinterpret_cast<const char*>(image.space()) + start, size_t(end - start)};
}

inline uint8_t upperCase(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b; }

// Line i holds the search text (its first searchLength characters, at least one) before its CR.
inline bool lineHoldsSearchText(const Viewer& viewer, int16_t i) {
    const std::string_view line = lineContent(viewer.image, i);
    const size_t length = viewer.searchLength > 0 ? viewer.searchLength : 1;
    for (size_t start = 0; start + length <= line.size(); ++start) {
        size_t k = 0;
        while (k < length && upperCase(uint8_t(line[start + k])) == viewer.findField.text[k]) ++k;
        if (k == length) return true;
    }
    return false;
}

// The line number a go-to-line entry names: up to three spaces, then digits that a space or
// the end of the four characters ends; nothing for any other entry.
inline std::optional<int> enteredLineNumber(const InputField& field) {
    int k = 0;
    while (k < 4 && field.text[size_t(k)] == ' ') ++k;
    if (k == 4 || field.text[size_t(k)] < '0' || field.text[size_t(k)] > '9') return std::nullopt;
    int value = 0;
    for (; k < 4 && field.text[size_t(k)] >= '0' && field.text[size_t(k)] <= '9'; ++k)
        value = value * 10 + field.text[size_t(k)] - '0';
    if (k < 4 && field.text[size_t(k)] != ' ' && field.text[size_t(k)] != 0) return std::nullopt;
    return value;
}

// The view a movement key leaves, from the view it found: arrows, paging, the ends, sideways.
inline Finding checkMovement(const Viewer& viewer, uint8_t scan, int topBefore, int offsetBefore) {
    const int top = viewer.state.topLine, offset = viewer.state.columnOffset;
    const int lineCount = viewer.image.lineCount();
    const int lastPageTop = std::max(0, lineCount - 24);
    const auto expect = [&](const char* key, int wantTop, int wantOffset) -> Finding {
        if (top == wantTop && offset == wantOffset) return std::nullopt;
        return std::string(key) + " from line " + std::to_string(topBefore) + " offset " + std::to_string(offsetBefore) +
               " shows line " + std::to_string(top) + " offset " + std::to_string(offset) + ", not line " +
               std::to_string(wantTop) + " offset " + std::to_string(wantOffset);
    };
    switch (scan) {
    case 0x4B: return expect("Left", topBefore, std::max(0, offsetBefore - 20));
    case 0x4D: return expect("Right", topBefore, std::min(offsetBefore + 20, 1020));
    case 0x47: return expect("Home", 0, 0);
    case 0x4F: return expect("End", lastPageTop, 0);
    case 0x49: return expect("PgUp", topBefore == 0 ? 0 : std::clamp(topBefore - 22, 0, lastPageTop), offsetBefore);
    case 0x51: return expect("PgDn", std::clamp(topBefore + 22, 0, lastPageTop), offsetBefore);
    case 0x50: return expect("Down", lineCount > 23 && topBefore < lastPageTop ? topBefore + 1 : topBefore, offsetBefore);
    case 0x48: return expect("Up", std::max(0, topBefore - 1), offsetBefore);
    }
    return std::nullopt;
}

// A search, a jump or a go to line that moved the view must show what it was asked for; one
// without a hit moves nothing.
inline Finding checkCommandOutcome(const Viewer& viewer, uint8_t scan, int16_t topBefore, int16_t offsetBefore) {
    if (Finding f = checkMovement(viewer, scan, topBefore, offsetBefore)) return f;
    const ViewerState& state = viewer.state;
    if (state.topLine == topBefore && state.columnOffset == offsetBefore) return std::nullopt;
    const std::string view = "line " + std::to_string(state.topLine) + " offset " + std::to_string(state.columnOffset);
    if (scan >= 0x3B && scan <= 0x44) {
        const uint8_t marker = scan == 0x44 ? uint8_t('0') : uint8_t(scan - 0x0A);
        const std::string_view line = lineContent(viewer.image, state.topLine);
        const size_t m = size_t(state.columnOffset);
        if (m + 2 >= line.size() || line[m] != '~' || line[m + 1] != '#' || uint8_t(line[m + 2]) != marker)
            return "a bookmark jump for " + std::string(1, char(marker)) + " shows " + view + ", which is no such marker";
    }
    if (scan == 0x21 || scan == 0x2E) {
        if (state.columnOffset != 0) return "a search hit shows " + view + ", not offset 0";
        if (!lineHoldsSearchText(viewer, state.topLine)) return "a search hit shows " + view + ", which lacks the text";
    }
    if (scan == 0x31) {
        const std::optional<int> n = enteredLineNumber(viewer.lineNumberField);
        if (!n || state.topLine != (*n == 0 ? 0 : *n - 1) || state.columnOffset != offsetBefore)
            return "go to line shows " + view + " for the entry '" +
                   std::string(reinterpret_cast<const char*>(viewer.lineNumberField.text.data())) + "'";
    }
    return std::nullopt;
}

}  // namespace selfdoc::fuzz
