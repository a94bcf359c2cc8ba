// A terminal description written in terminfo's compiled format, as the reader reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace selfdoc {

class TerminfoWriter {
public:
    // With wideNumbers, numbers take 32 bits (the format of the larger entries).
    explicit TerminfoWriter(const char* names, bool wideNumbers = false) : names_(names), wide_(wideNumbers) {}

    // A name the reader finds by index goes in the standard section, any other in the extended one.
    void flag(std::string_view name);
    void number(std::string_view name, int value);
    void string(std::string_view name, const char* value);

    // The whole description into out; its size, 0 where it does not fit in room.
    size_t write(unsigned char* out, size_t room) const;

private:
    enum class Kind : uint8_t { flag, number, string };
    struct Extended {
        std::string_view name;
        Kind kind;
        int number;
        const char* text;
    };
    void extend(std::string_view name, Kind kind, int number, const char* text);

    const char* names_;
    bool wide_;
    bool flags_[64] = {};
    size_t flagCount_ = 0;
    int numbers_[64] = {};
    size_t numberCount_ = 0;
    const char* strings_[416] = {};
    size_t stringCount_ = 0;
    Extended extended_[96] = {};
    size_t extendedCount_ = 0;
};

}  // namespace selfdoc
