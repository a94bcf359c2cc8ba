// The terminal's answers to the viewer's questions, told apart from keys in what it sends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

struct TerminalReply {
    enum class Kind : uint8_t {
        none,              // the bytes begin no answer
        partial,           // they begin one, and the rest may still come
        keyboardProtocol,  // Esc [ ? flags u: the terminal has the progressive keyboard protocol
        background,        // Esc ] ... ended by BEL or Esc \: the default background, as Esc ] 11 ; rgb:R/G/B
        deviceAttributes,  // Esc [ ? n ; ... c: what the terminal is, answered last, after the others
    };
    Kind kind = Kind::none;
    size_t length = 0;  // the answer's bytes
    bool black = false;  // background: black, or so near it that no eye tells them apart
};

TerminalReply readTerminalReply(const unsigned char* bytes, size_t length);

}  // namespace selfdoc
