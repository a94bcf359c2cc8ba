// The current terminal description's capabilities by name, and their parameters filled in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

// A terminfo string capability, or null where the terminal has none.
const char* capability(const char* name);
// A terminfo flag capability.
bool terminalFlag(const char* name);
// A terminfo number capability, -1 where the terminal has none.
int terminalNumber(const char* name);
// A capability with up to two parameters, padding marks dropped, into out (at most room
// bytes); returns its length, 0 for none.
size_t formatCapability(const char* value, int first, int second, char* out, size_t room);

// A capability with parameters, read once into the literal pieces around its numbers where it
// is that simple, so that formatting it writes the same bytes as formatCapability, faster.
class ParameterFormat {
public:
    ParameterFormat() = default;
    explicit ParameterFormat(const char* value);

    const char* value() const { return value_; }
    size_t format(int first, int second, char* out, size_t room) const;
    // What format would return, told without formatting; 0 where it cannot be told so.
    size_t length(int first, int second, size_t room) const;
    // No formatting is shorter (where it fits room).
    size_t leastLength() const { return leastLength_; }

private:
    static constexpr int mostNumbers = 3;
    static constexpr size_t longestPiece = 15;

    const char* value_ = nullptr;
    bool read_ = false;
    int increment_ = 0;
    int numbers_ = 0;
    uint8_t parameter_[mostNumbers] = {};
    char pieces_[mostNumbers + 1][longestPiece] = {};
    uint8_t pieceLength_[mostNumbers + 1] = {};
    size_t leastLength_ = 0;
};

}  // namespace selfdoc
