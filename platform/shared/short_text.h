// A line of text put together in a fixed buffer, cut short where it would not fit: for the
// faces' messages without the printf family (which would triple the size of the Windows viewer).
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

class ShortText {
public:
    // out has room for size characters, the terminating zero among them; size > 0.
    ShortText(char* out, size_t size) : out_(out), size_(size) { out_[0] = 0; }

    ShortText& add(const char* text);
    ShortText& add(const char* text, size_t length);
    ShortText& add(char c);
    ShortText& addNumber(uint32_t value);
    ShortText& addHex(uint32_t value, size_t digits);  // lower case, at least digits of them
    // A value from outside (a name, a terminal type) as a terminal may show it: each control
    // (C0, DEL, and C1 whether a raw byte or a UTF-8 character) as '?', cut after most bytes
    // with "..." where it is longer.
    ShortText& addShown(const char* text, size_t most);

    size_t length() const { return length_; }
    // False once anything was cut short.
    bool whole() const { return whole_; }

private:
    char* out_;
    size_t size_;
    size_t length_ = 0;
    bool whole_ = true;
};

}  // namespace selfdoc
