// Two screens compared cell for cell: the in-memory console's and a real face's.
#pragma once

#include <string>

#include "console/video_buffer.h"

namespace selfdoc::test {

// Where two screens first differ, or empty when they are the same cell for cell, cursor included.
std::string screenDifference(const VideoBuffer& a, Position aCursor, const VideoBuffer& b, Position bCursor);

}  // namespace selfdoc::test
