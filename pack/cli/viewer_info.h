// What --info shows about a packed viewer: title, sizes, markers and free space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc {

// space is a validated data space; the report is UTF-8 text, one field a line.
std::string describeViewer(const std::vector<uint8_t>& space);

}  // namespace selfdoc
