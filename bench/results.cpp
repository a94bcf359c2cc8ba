// What one benchmark run found, per text and per viewer, and the per-group figures drawn from it.
#include "bench/results.h"

#include <algorithm>

namespace selfdoc::bench {

GroupFigures figuresOf(const ScriptRun& run, const std::string& group) {
    GroupFigures figures;
    size_t bytes = 0;
    long cells = 0, withoutBackColourErase = 0;
    for (const ActionRecord& action : run.actions) {
        if (action.group != group) continue;
        ++figures.count;
        bytes += action.bytes;
        cells += action.changedCells;
        withoutBackColourErase += action.cellsWithoutBackColourErase;
        figures.bytesMaximum = std::max(figures.bytesMaximum, action.bytes);
    }
    if (figures.count == 0) return figures;
    figures.bytesAverage = double(bytes) / figures.count;
    figures.changedCellsAverage = double(cells) / figures.count;
    figures.cellsWithoutBackColourErase = double(withoutBackColourErase) / figures.count;
    if (cells > 0) figures.bytesPerChangedCell = double(bytes) / double(cells);
    return figures;
}

}  // namespace selfdoc::bench
