// The 80 x 25 text screen in memory, with the semantics of the BIOS video service.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

namespace selfdoc {

struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// The screen of every face that keeps its cells in memory and of the tests.
class VideoBuffer : public Screen {
public:
    void setCursor(uint8_t row, uint8_t column) override;
    Position cursor() const override { return cursor_; }
    void writeCell(uint8_t character, uint8_t attribute, uint16_t count) override;
    void teletype(uint8_t character) override;
    void scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override;
    void scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override;
    void printString(const char* text) override;

    const Cell& at(uint8_t row, uint8_t column) const { return cells_[row][column]; }

    // Counts every change to the cells, so a presenter can tell an untouched screen.
    uint32_t revision() const { return revision_; }

    friend bool operator==(const VideoBuffer& a, const VideoBuffer& b) { return a.cells_ == b.cells_; }

private:
    void newLine();
    void moveRows(int to, int from, int count, uint8_t left, uint8_t right);
    void clearRow(uint8_t row, uint8_t attribute, uint8_t left, uint8_t right);

    std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
    Position cursor_{0, 0};
    uint32_t revision_ = 0;
};

}  // namespace selfdoc
