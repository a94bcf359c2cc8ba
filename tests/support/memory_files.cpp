// Files kept in memory, for the in-memory viewer's write command.
#include "tests/support/memory_files.h"

namespace selfdoc::test {

// Keeps contents in a map by name, while a handle is an index into a list of names that only
// grows. Writes append to the named entry, so two handles on one name share its content.
int16_t MemoryFiles::createFile(const char* name) {
    if (*name == 0) return -1;
    files[name].clear();
    handles_.emplace_back(name);
    return int16_t(handles_.size() - 1);
}

int16_t MemoryFiles::openFile(const char* name) {
    if (files.count(name) == 0) return -1;
    handles_.emplace_back(name);
    return int16_t(handles_.size() - 1);
}

int16_t MemoryFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    files[handles_.at(size_t(handle))].append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

}  // namespace selfdoc::test
