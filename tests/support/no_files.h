// A file service with nothing behind it: every create and open fails.
#pragma once

#include "console/console.h"

namespace selfdoc::test {

class NoFiles final : public FileService {
public:
    int16_t createFile(const char*) override { return -1; }
    int16_t openFile(const char*) override { return -1; }
    int16_t writeFile(int16_t, const uint8_t*, uint16_t) override { return -1; }
    int16_t closeFile(int16_t) override { return -1; }
    const char* describeFailure(int16_t) override { return "no files here"; }
};

}  // namespace selfdoc::test
