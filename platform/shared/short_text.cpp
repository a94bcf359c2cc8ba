// A line of text put together in a fixed buffer, cut short where it would not fit.
#include "platform/shared/short_text.h"

namespace selfdoc {

ShortText& ShortText::add(char c) {
    if (length_ + 1 < size_) {
        out_[length_++] = c;
        out_[length_] = 0;
    }
    return *this;
}

ShortText& ShortText::add(const char* text) {
    while (*text != 0) add(*text++);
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

}  // namespace selfdoc
