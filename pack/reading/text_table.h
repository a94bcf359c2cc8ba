// A table as aligned text between box-drawing rules, in code page 437.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc {

enum class CellAlign : uint8_t { left, centre, right };

struct TextTable {
    std::vector<std::vector<std::string>> rows;  // the first is the header; cells in code page 437
    std::vector<CellAlign> aligns;               // per column
};

// The table's lines: a rule above, the header, a rule, the body rows, a rule below.
std::vector<std::string> layOutTable(const TextTable& table);

}  // namespace selfdoc
