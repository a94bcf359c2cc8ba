// Base64 (RFC 4648, with padding), as a browser's atob reads it.
#include "pack/targets/base64.h"

namespace selfdoc {

namespace {

// Turns bytes into base64 text and back, three bytes to four digits by way of a 24-bit group. A
// digit's value is its index here, and valueOf must stay the exact inverse.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' too, so padding left inside the text makes base64Decode fail.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

std::string base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t k = 0; k < bytes.size(); k += 3) {
        const size_t left = bytes.size() - k;
        // Missing bytes count as zeros: the single byte 4Dh gives 4D0000h, digits 19 and 16, so
        // "TQ==".
        const uint32_t group = uint32_t(bytes[k]) << 16 | (left > 1 ? uint32_t(bytes[k + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[k + 2]) : 0);
        out += alphabet[group >> 18];
        out += alphabet[(group >> 12) & 63];
        out += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? alphabet[group & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (!isSpace(c)) digits += c;
    // A third '=' stays and is refused below; text without padding is accepted.
    for (int k = 0; k < 2 && !digits.empty() && digits.back() == '='; ++k) digits.pop_back();
    // One digit over holds six bits, too few for a byte.
    if (digits.size() % 4 == 1) return std::nullopt;
    std::vector<uint8_t> out;
    uint32_t group = 0;
    for (size_t k = 0; k < digits.size(); ++k) {
        const int value = valueOf(digits[k]);
        if (value < 0) return std::nullopt;
        // Never reset: older digits shift out at the top, and the uint8_t casts drop what remains
        // of them.
        group = group << 6 | uint32_t(value);
        if (k % 4 == 3) {
            out.push_back(uint8_t(group >> 16));
            out.push_back(uint8_t(group >> 8));
            out.push_back(uint8_t(group));
        }
    }
    // A last group of two or three digits holds one or two bytes.
    if (digits.size() % 4 == 2) out.push_back(uint8_t(group >> 4));
    // Three digits make 18 bits, the lowest two of them filler, hence shifts by 10 and 2.
    if (digits.size() % 4 == 3) {
        out.push_back(uint8_t(group >> 10));
        out.push_back(uint8_t(group >> 2));
    }
    return out;
}

}  // namespace selfdoc
