// Reads a fuzzer's bytes in order, as the parts of a structured input; past the end it reads zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace selfdoc::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Up to n bytes; fewer when the input runs out.
    std::string_view bytes(size_t n) {
        const size_t taken = n < size_ - at_ ? n : size_ - at_;
        const std::string_view out(reinterpret_cast<const char*>(data_ + at_), taken);
        at_ += taken;
        return out;
    }
    std::string_view rest() { return bytes(size_ - at_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace selfdoc::fuzz
