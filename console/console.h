// The services the viewer's logic asks of its platform: a BIOS-style screen, a key wait, and
// DOS-style files. A face, or a test, implements the ones it needs.
#pragma once

#include <cstdint>

namespace selfdoc {

// A key as the keyboard service delivers it: character code and scan code.
struct Key {
    uint8_t character;
    uint8_t scan;
};

struct Position {
    uint8_t row;
    uint8_t column;
};

inline constexpr uint8_t screenRows = 25;
inline constexpr uint8_t screenColumns = 80;

// The 80 x 25 text screen, with the semantics of the BIOS video service.
class Screen {
public:
    virtual void setCursor(uint8_t row, uint8_t column) = 0;
    virtual Position cursor() const = 0;
    // Writes character with attribute into count cells from the cursor on; the cursor stays.
    virtual void writeCell(uint8_t character, uint8_t attribute, uint16_t count) = 0;
    // Writes at the cursor keeping the cell's attribute and moves right; CR goes to column 0.
    virtual void teletype(uint8_t character) = 0;
    // lines = 0 clears the window; otherwise moves its rows and clears the opened ones.
    virtual void scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) = 0;
    virtual void scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) = 0;
    // Writes text up to, not including, the first '$' by teletype; LF moves one row down.
    virtual void printString(const char* text) = 0;

protected:
    ~Screen() = default;
};

class KeyPort {
public:
    // Blocks until a key; a terminal port first shows the screen.
    virtual Key waitKey() = 0;

protected:
    ~KeyPort() = default;
};

// Handles are non-negative; a negative result is a failure, whose code describeFailure puts in words.
class FileService {
public:
    virtual int16_t createFile(const char* name) = 0;
    virtual int16_t openFile(const char* name) = 0;
    // 0 when every byte was written.
    virtual int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) = 0;
    // 0 when the file is complete: kept on disk, or taken by the printer.
    virtual int16_t closeFile(int16_t handle) = 0;
    // The reason for a failure code, in a few ASCII words ("Permission denied").
    virtual const char* describeFailure(int16_t failure) = 0;

protected:
    ~FileService() = default;
};

}  // namespace selfdoc
