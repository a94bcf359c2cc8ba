// Writing a whole buffer to a descriptor, through short writes and interruptions.
#pragma once

#include <cstddef>

namespace selfdoc {

// True when every byte went out. Safe in a signal handler: it only calls write(2).
bool writeAll(int fd, const void* bytes, size_t count);

}  // namespace selfdoc
