// A line of text put together in a fixed buffer, cut short where it would not fit.
#include "platform/shared/short_text.h"

namespace selfdoc {

ShortText& ShortText::add(char c) {
    // One place is kept for the terminating zero: with size 4 the third character still fits and
    // the fourth is dropped.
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

ShortText& ShortText::addHex(uint32_t value, size_t digits) {
    size_t count = 1;
    while (count < 8 && (value >> (4 * count)) != 0) ++count;
    if (digits > 8) digits = 8;
    if (count < digits) count = digits;
    while (count > 0) add("0123456789abcdef"[(value >> (4 * --count)) & 15]);
    return *this;
}

ShortText& ShortText::addNumber(uint32_t value) {
    // Ten digits hold the largest value, 4294967295; they come out lowest first, so they are added
    // backwards.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) add(digits[--count]);
    return *this;
}

}  // namespace selfdoc
