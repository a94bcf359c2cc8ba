// One terminal description in terminfo's compiled format, read in place from its file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace selfdoc {

class TerminfoEntry {
public:
    // Checks and indexes the bytes (kept by the caller while the entry is used); false, and
    // an empty entry, for anything that is not a whole, consistent compiled description.
    bool read(const unsigned char* bytes, size_t size);

    bool flag(std::string_view name) const;
    // -1 where the terminal has none.
    int number(std::string_view name) const;
    // Null where the terminal has none.
    const char* string(std::string_view name) const;
    // The names line: the terminal's names separated by '|'.
    const char* names() const { return names_; }

private:
    struct Section {
        const unsigned char* flags = nullptr;
        const unsigned char* numbers = nullptr;
        const unsigned char* offsets = nullptr;
        const char* table = nullptr;
        size_t flagCount = 0, numberCount = 0, stringCount = 0, tableSize = 0;
    };
    // Indexes of a capability in the extended section: the flags, numbers and strings in turn.
    enum class Kind : uint8_t { flag, number, string };
    int extendedIndex(Kind kind, std::string_view name) const;
    int numberAt(const Section& section, size_t index) const;
    const char* stringAt(const Section& section, size_t index) const;

    const char* names_ = nullptr;
    size_t numberSize_ = 2;
    Section standard_;
    Section extended_;
    const unsigned char* nameOffsets_ = nullptr;  // of every extended capability
    const char* nameTable_ = nullptr;
    size_t nameTableSize_ = 0;
};

}  // namespace selfdoc
