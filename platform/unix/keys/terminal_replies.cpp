// The terminal's answers to the viewer's questions, told apart from keys in what it sends.
#include "platform/unix/keys/terminal_replies.h"

#include <cstring>

namespace selfdoc {

namespace {

using Kind = TerminalReply::Kind;

constexpr size_t longestReply = 64;
constexpr char escape = 0x1B, bell = 0x07;

// rgb:R/G/B with each component's first hex digit 0: within 1/16 of black, which no eye tells
// from black beside it.
bool blackColour(const unsigned char* bytes, size_t length) {
    constexpr char head[] = "\x1B]11;rgb:";
    constexpr size_t headLength = sizeof head - 1;
    if (length < headLength || std::memcmp(bytes, head, headLength) != 0) return false;
    bool componentStarts = true;
    for (size_t at = headLength; at < length && bytes[at] != bell && bytes[at] != escape; ++at) {
        if (componentStarts && bytes[at] != '0') return false;
        componentStarts = bytes[at] == '/';
    }
    return true;
}

// Esc [ ? digits u, the keyboard protocol's flags; Esc [ ? digits and semicolons c, the device's attributes.
TerminalReply readPrivateReport(const unsigned char* bytes, size_t length) {
    size_t at = 3;
    bool semicolons = false;
    for (; at < length && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';'); ++at)
        semicolons = semicolons || bytes[at] == ';';
    if (at == length) return {at < longestReply ? Kind::partial : Kind::none, 0, false};
    if (at == 3) return {};
    if (bytes[at] == 'u' && !semicolons) return {Kind::keyboardProtocol, at + 1, false};
    if (bytes[at] == 'c') return {Kind::deviceAttributes, at + 1, false};
    return {};
}

// Esc ] ... up to BEL or Esc \, whatever its form, so that none of its bytes is taken for a key.
TerminalReply readOperatingSystemCommand(const unsigned char* bytes, size_t length) {
    for (size_t at = 2; at < length && at < longestReply; ++at) {
        if (bytes[at] != bell && bytes[at] != escape) continue;
        const size_t end = bytes[at] == bell ? at + 1 : at + 2;
        if (end > length) return {Kind::partial, 0, false};
        if (bytes[at] == escape && bytes[at + 1] != '\\') return {};
        return {Kind::background, end, blackColour(bytes, at)};
    }
    return {length < longestReply ? Kind::partial : Kind::none, 0, false};
}

}  // namespace

TerminalReply readTerminalReply(const unsigned char* bytes, size_t length) {
    if (length < 2 || bytes[0] != escape) return {};
    if (bytes[1] == ']') return readOperatingSystemCommand(bytes, length);
    // Esc [ alone may begin a key too: the key reader waits for the rest of it.
    if (bytes[1] == '[' && length > 2 && bytes[2] == '?') return readPrivateReport(bytes, length);
    return {};
}

}  // namespace selfdoc
