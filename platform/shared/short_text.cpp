// A line of text put together in a fixed buffer, cut short where it would not fit.
#include "platform/shared/short_text.h"

namespace selfdoc {

// Builds text in the caller's buffer through this one function: strings, digits and text from
// outside all arrive here a character at a time. The terminating zero follows each stored
// character, so the buffer reads as a string between calls. Once only the zero's place is left, a
// character is dropped and whole() turns false.
ShortText& ShortText::add(char c) {
    if (length_ + 1 < size_) {
        out_[length_++] = c;
        out_[length_] = 0;
    } else {
        whole_ = false;
    }
    return *this;
}

ShortText& ShortText::add(const char* text) {
    while (*text != 0) add(*text++);
    return *this;
}

ShortText& ShortText::add(const char* text, size_t length) {
    for (size_t k = 0; k < length; ++k) add(text[k]);
    return *this;
}

// Counts the digits the value needs, then widens to the asked number with leading zeros: 0x1a with
// digits 4 gives 001a. Both counts stop at 8, which keeps the shift below 32.
ShortText& ShortText::addHex(uint32_t value, size_t digits) {
    size_t count = 1;
    while (count < 8 && (value >> (4 * count)) != 0) ++count;
    if (digits > 8) digits = 8;
    if (count < digits) count = digits;
    while (count > 0) add("0123456789abcdef"[(value >> (4 * --count)) & 15]);
    return *this;
}

ShortText& ShortText::addNumber(uint32_t value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) add(digits[--count]);
    return *this;
}

ShortText& ShortText::addShown(const char* text, size_t most) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t k = 0;
    for (; bytes[k] != 0; ++k) {
        // Tested after the zero check, so a text of exactly most bytes gets no dots.
        if (k == most) {
            // Cut inside a UTF-8 character, its first bytes go too.
            if ((bytes[k] & 0xC0) == 0x80) {
                while (length_ > 0 && (static_cast<unsigned char>(out_[length_ - 1]) & 0xC0) == 0x80) --length_;
                if (length_ > 0 && static_cast<unsigned char>(out_[length_ - 1]) >= 0xC0) --length_;
                out_[length_] = 0;
            }
            return add("...");
        }
        const unsigned char b = bytes[k];
        if (b == 0xC2 && bytes[k + 1] >= 0x80 && bytes[k + 1] <= 0x9F) {
            add('?');
            ++k;
        } else {
            add(b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F) ? '?' : char(b));
        }
    }
    return *this;
}

}  // namespace selfdoc
