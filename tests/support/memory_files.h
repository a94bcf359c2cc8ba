// Files kept in memory, for the in-memory viewer of the tests that compare it with a real face.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"

namespace selfdoc::test {

// Files kept in memory, for the in-memory viewer's write command: any name but the empty one is created.
class MemoryFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t) override { return 0; }
    const char* describeFailure(int16_t) override { return "file not found"; }

    std::map<std::string, std::string> files;

private:
    std::vector<std::string> handles_;
};

}  // namespace selfdoc::test
