// A copy of the emulator's screen as shown, and the number of cells in which two copies differ.
#include "bench/screen_snapshot.h"

#include <algorithm>
#include <map>
#include <utility>

namespace selfdoc::bench {

namespace {

uint32_t rgbOf(const e2e::Colour& colour) {
    return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | uint32_t(colour.blue);
}

ShownCell shown(const e2e::Cell& cell) {
    ShownCell out;
    // Code point 0 becomes a space, so a cell holding 0 and a cell holding a space compare equal.
    out.glyph = cell.codePoint == 0 ? U' ' : cell.codePoint;
    out.foreground = rgbOf(cell.foreground);
    out.background = rgbOf(cell.background);
    // The swap comes before the blank rule below, so a reversed blank keeps its visible colour:
    // white on black becomes background 0xFFFFFF, and only the hidden foreground is cleared.
    if (cell.reverse) std::swap(out.foreground, out.background);
    out.bold = cell.bold;
    out.underline = cell.underline;
    out.blink = cell.blink;
    // An underlined blank keeps its foreground and attributes, because the line itself is drawn in
    // that colour.
    if (out.glyph == U' ' && !out.underline) {
        out.foreground = 0;
        out.bold = false;
        out.blink = false;
    }
    return out;
}

}  // namespace

ScreenSnapshot ScreenSnapshot::of(const e2e::Terminal& terminal) {
    ScreenSnapshot snapshot;
    snapshot.rows = terminal.rows();
    snapshot.columns = terminal.columns();
    snapshot.cells.reserve(size_t(snapshot.rows) * size_t(snapshot.columns));
    for (int row = 0; row < snapshot.rows; ++row)
        for (int column = 0; column < snapshot.columns; ++column)
            snapshot.cells.push_back(shown(terminal.cell(row, column)));
    return snapshot;
}

int changedCells(const ScreenSnapshot& before, const ScreenSnapshot& after) {
    // Cells are paired by index, and the surplus of the larger screen counts as changed: 2000
    // cells against 1920 start at 80.
    const size_t common = std::min(before.cells.size(), after.cells.size());
    int changed = int(std::max(before.cells.size(), after.cells.size()) - common);
    for (size_t i = 0; i < common; ++i)
        if (!(before.cells[i] == after.cells[i])) ++changed;
    return changed;
}

int cellsToWriteWithoutBackColourErase(const ScreenSnapshot& before, const ScreenSnapshot& after,
                                       uint32_t ownBackground) {
    const auto rowOf = [](const ScreenSnapshot& screen, int row) { return screen.cells.data() + size_t(row * screen.columns); };
    ShownCell ownBlank;
    ownBlank.background = ownBackground;
    int cells = 0;
    for (int row = 0; row < after.rows; ++row) {
        // The cost of starting from a blank row is the first bound: a row with five letters on the
        // terminal's own background costs 5.
        int fewest = int(std::count_if(rowOf(after, row), rowOf(after, row) + after.columns,
                                       [&](const ShownCell& cell) { return !(cell == ownBlank); }));
        // Any row of `before` may serve as the source and the scroll itself costs nothing, so a
        // line that merely moved adds 0. Screens of different widths have no comparable rows and
        // keep the blank-row cost, as does an empty `before`, which has no rows.
        for (int source = 0; source < before.rows && before.columns == after.columns && fewest > 0; ++source) {
            int differ = 0;
            // Counting stops once this source can no longer beat the best one; the minimum below
            // then stays as it was.
            for (int column = 0; column < after.columns && differ < fewest; ++column)
                differ += !(rowOf(after, row)[column] == rowOf(before, source)[column]);
            fewest = std::min(fewest, differ);
        }
        cells += fewest;
    }
    return cells;
}

int glyphBytesToDraw(const ScreenSnapshot& screen) {
    std::map<uint32_t, int> blanks;  // by background
    for (const ShownCell& cell : screen.cells)
        if (cell.glyph == U' ') ++blanks[cell.background];
    // With no blanks on the screen this is the end iterator, which the loop below must test before
    // it reads the background.
    const auto commonest = std::max_element(blanks.begin(), blanks.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    int bytes = 0;
    for (const ShownCell& cell : screen.cells) {
        if (cell.glyph == U' ') {
            bytes += commonest != blanks.end() && cell.background == commonest->first ? 0 : 1;
            continue;
        }
        // The UTF-8 length follows from the code point: U+0041 takes one byte, U+00E9 two, U+2500
        // three.
        bytes += cell.glyph < 0x80 ? 1 : cell.glyph < 0x800 ? 2 : cell.glyph < 0x10000 ? 3 : 4;
    }
    return bytes;
}

}  // namespace selfdoc::bench
