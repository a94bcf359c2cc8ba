// N: asks for a line number and shows the document from that line.
#pragma once

#include <cstdint>
#include <optional>

#include "viewer/input_field.h"
#include "viewer/viewer_state.h"

namespace selfdoc {

// The number in the first four characters of the field: up to three leading spaces, then
// one to four digits ended by a space or the end of the text. Nothing for any other entry.
std::optional<uint16_t> readLineNumber(const InputField& field);

ReEntry goToLine(Viewer& viewer);

}  // namespace selfdoc
