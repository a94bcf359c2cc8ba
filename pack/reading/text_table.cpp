// A table as aligned text between box-drawing rules, in code page 437.
#include "pack/reading/text_table.h"

#include <algorithm>

namespace selfdoc {

namespace {

// The box-drawing bytes of one rule: its left end, its crossings, its right end.
struct Rule {
    char left, cross, right;
};
constexpr Rule top{'\xDA', '\xC2', '\xBF'}, middle{'\xC3', '\xC5', '\xB4'}, bottom{'\xC0', '\xC1', '\xD9'};
constexpr char horizontal = '\xC4', vertical = '\xB3';

std::string ruleLine(const std::vector<size_t>& widths, const Rule& rule) {
    std::string line(1, rule.left);
    for (size_t k = 0; k < widths.size(); ++k) {
        // The 2 covers the spaces rowLine puts around a cell. Widths 3 and 5 give 1 + 5 + 1 + 7 +
        // 1 = 15 bytes, as long as a row.
        line.append(widths[k] + 2, horizontal);
        line += k + 1 < widths.size() ? rule.cross : rule.right;
    }
    return line;
}

std::string aligned(const std::string& cell, size_t width, CellAlign align) {
    // The cell must not be longer than width, or this unsigned difference wraps; layOutTable
    // ensures it by taking the widest cell of each column.
    const size_t gap = width - cell.size();
    // An odd gap when centring leaves the extra space on the right: 3 becomes 1 before and 2
    // after.
    const size_t before = align == CellAlign::right ? gap : align == CellAlign::centre ? gap / 2 : 0;
    return std::string(before, ' ') + cell + std::string(gap - before, ' ');
}

std::string rowLine(const std::vector<std::string>& row, const std::vector<size_t>& widths, const TextTable& table) {
    std::string line(1, vertical);
    for (size_t k = 0; k < widths.size(); ++k) {
        // A row shorter than the widest one gets blank cells, so its right border still lines up.
        const std::string cell = k < row.size() ? row[k] : std::string();
        const CellAlign align = k < table.aligns.size() ? table.aligns[k] : CellAlign::left;
        line += " " + aligned(cell, widths[k], align) + " " + vertical;
    }
    return line;
}

}  // namespace

std::vector<std::string> layOutTable(const TextTable& table) {
    std::vector<size_t> widths;
    for (const std::vector<std::string>& row : table.rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t k = 0; k < row.size(); ++k) widths[k] = std::max(widths[k], row[k].size());
    }
    // No rows, or only rows without cells, give no lines at all rather than an empty box.
    if (widths.empty()) return {};
    std::vector<std::string> lines{ruleLine(widths, top)};
    for (size_t r = 0; r < table.rows.size(); ++r) {
        lines.push_back(rowLine(table.rows[r], widths, table));
        // The first row is ruled off as a heading only when another row follows.
        if (r == 0 && table.rows.size() > 1) lines.push_back(ruleLine(widths, middle));
    }
    lines.push_back(ruleLine(widths, bottom));
    return lines;
}

}  // namespace selfdoc
