// The console of the DOS viewer: the BIOS video and keyboard services, called directly.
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

}  // namespace selfdoc::dos
