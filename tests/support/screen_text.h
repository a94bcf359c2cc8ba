// The in-memory screen as strings the tests compare: a row's text, its attributes in hex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/video_buffer.h"

namespace selfdoc::test {

// Row `row` as text: each byte as itself, NUL as a blank.
std::string rowText(const VideoBuffer& screen, int row);
// `text` padded with blanks to a whole row, as rowText shows a row that holds it.
std::string paddedRow(const std::string& text);

// Row `row`'s attributes as two hex digits per cell, cells separated by nothing.
std::string rowAttributes(const VideoBuffer& screen, int row);
// Attributes as rowAttributes shows them, one per cell.
std::string attributeText(const std::vector<uint8_t>& attributes);
// `count` cells of `attribute`, as rowAttributes shows them.
std::string attributeRun(int count, uint8_t attribute);

// The attribute of every cell in rows first..last, or -1 if they differ.
int uniformAttribute(const VideoBuffer& screen, int first, int last);

}  // namespace selfdoc::test
