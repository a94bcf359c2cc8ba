// F and C: find a text regardless of letter case, and find it again.
#pragma once

#include <cstdint>

#include "viewer/commands/line_search.h"
#include "viewer/input_field.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

// Byte b with a-z turned into A-Z; every other byte stays as it is.
constexpr uint8_t foldedCase(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - ('a' - 'A')) : b; }

// Whether the line holds the first searchLength characters of the (upper-case) search text
// from address `from` on, letters of the line compared in upper case.
bool findTextInLine(const DocumentImage& image, uint16_t from, const InputField& search, uint16_t searchLength);

// Turns every a-z of the field's text into A-Z.
void upperCaseField(InputField& field);

ReEntry find(Viewer& viewer);
ReEntry findAgain(Viewer& viewer);

}  // namespace selfdoc
