// The order in which find and the bookmark keys visit the lines, shared by both.
#pragma once

#include <cstdint>
#include <optional>

#include "document/document_image.h"

namespace selfdoc {

struct LineHit {
    int16_t line;    // the line with the first hit
    uint16_t found;  // what the line's test reported for it
};

// What a search looks for in one line.
class LineTest {
public:
    // Tests the line that starts at lineStart from address `from` up to its CR.
    virtual std::optional<uint16_t> match(uint16_t lineStart, uint16_t from) const = 0;

protected:
    ~LineTest() = default;
};

// Visits the text lines in search order: line s from byte p, then lines s + 1 ... last, then
// the wrap-around 1 ... s from their first bytes (line 0 only ever in the first pass).
// s and p are wide so that topLine + 1 and offset + 1 never wrap.
std::optional<LineHit> searchLines(const DocumentImage& image, int32_t s, int32_t p, const LineTest& test);

}  // namespace selfdoc
