// One row of the terminal brought to show the video buffer's cells: shifted, written, erased at the end.
#pragma once

#include "console/video_buffer.h"
#include "platform/unix/painter/cell_looks.h"
#include "platform/unix/painter/terminal_writer.h"

namespace selfdoc {

// `shown` holds the looks of the terminal's row and is kept up to date.
void paintRow(TerminalWriter& writer, int row, Look* shown, const Cell* cells);

}  // namespace selfdoc
