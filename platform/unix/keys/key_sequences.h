// The bytes a terminal sends for its keys, told apart with the key strings of its terminfo entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unix/keys/key_translation.h"

namespace selfdoc {

class TerminalKeys {
public:
    enum class Status : uint8_t { input, nothing, interrupted, gone };
    struct Result {
        Status status;
        TerminalInput input;
    };

    // Reads the key strings of the terminal whose type is set up; input comes from fd.
    void setUp(int fd, int escapeDelayMs);
    // One byte, or the key code of a whole key string. With wait, blocks until there is one
    // (or a signal came); without, takes only what has arrived. A byte that begins a key
    // string is held back for the escape delay to see whether the rest follows. An answer
    // of the terminal to a question comes as one key code of its own (keyProtocolAnswer ...).
    Result read(bool wait);
    // The terminal's answer at the head of what has arrived, taken without waiting and without
    // touching the keys behind it; nothing where a key or no whole answer comes first.
    std::optional<int32_t> readAnswer();
    void putBack(TerminalInput input);

private:
    struct KeyString {
        const char* text;
        uint8_t length;
        uint8_t added;  // the order of adding, which keeps the first of equal strings
        int32_t code;
    };
    void add(const char* name, int32_t code);
    Status fill(int timeoutMs);

    int fd_ = -1;
    int escapeDelayMs_ = 0;
    KeyString keys_[200] = {};
    size_t keyCount_ = 0;
    unsigned char pending_[256] = {};
    size_t pendingLength_ = 0;
    TerminalInput putBack_[16] = {};
    size_t putBackCount_ = 0;
};

}  // namespace selfdoc
