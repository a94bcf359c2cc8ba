// The file services over POSIX: create, open for reading and writing, write, close.
#pragma once

#include <cstdint>

#include "console/buffer_console.h"

namespace selfdoc {

class PosixFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    int16_t openFile(const char* name) override;
    void writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    void closeFile(int16_t handle) override;
};

}  // namespace selfdoc
