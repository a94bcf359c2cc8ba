// The console of the DOS viewer: the BIOS video and keyboard services and the DOS files, called directly.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace selfdoc::dos {

// Video page 0 of the current text mode, which is neither set nor tested.
class BiosScreen final : public Screen {
public:
    void setCursor(uint8_t row, uint8_t column) override;
    Position cursor() const override;
    void writeCell(uint8_t character, uint8_t attribute, uint16_t count) override;
    void teletype(uint8_t character) override;
    void scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override;
    void scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override;
    // DOS prints through standard output up to the '$' that ends the text.
    void printString(const char* text) override;
};

class BiosKeys final : public KeyPort {
public:
    Key waitKey() override;
};

class DosFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t handle) override;
    // A failure is minus the DOS error code.
    const char* describeFailure(int16_t failure) override;
};

}  // namespace selfdoc::dos
