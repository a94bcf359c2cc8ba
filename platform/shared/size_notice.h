// What a face shows when its window is smaller than the viewer's 80 x 25 screen.
#pragma once

#include <cstddef>

namespace selfdoc {

// "PROGRAM needs 80 x 25, this is C x R" in out, on one line where it fits windowColumns, else on two.
void formatSizeNotice(char* out, size_t size, const char* program, int windowColumns, int windowRows);

}  // namespace selfdoc
