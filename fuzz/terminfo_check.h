// The terminfo fuzzer's check: any file is refused or read within its bytes, and any
// capability string expands within its room, the same in any room large enough.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "fuzz/fuzz_input.h"
#include "platform/unix/terminfo/capability_names.h"
#include "platform/unix/terminfo/entry.h"
#include "platform/unix/terminfo/parameters.h"
#include "tests/support/read_capabilities.h"

namespace selfdoc::fuzz {

// Expanded in a small room and a large one: the small one holds the same bytes or says none.
inline Finding checkExpansion(const char* value, int first, int second) {
    const int parameters[terminfoParameterCount] = {first, second, first, second};
    char large[8192], small[24];
    const size_t length = expandParameters(value, parameters, large, sizeof large);
    if (length > sizeof large) return "expansion longer than its room";
    const size_t smallLength = expandParameters(value, parameters, small, sizeof small);
    if (smallLength != 0 && (smallLength != length || std::memcmp(small, large, length) != 0))
        return "a small room holds other bytes than a large one: " + std::string(value);
    if (removePadding(large, length) > length) return "padding removed makes the string longer";
    return std::nullopt;
}

inline Finding checkEntryStrings(const TerminfoEntry& entry, const std::vector<unsigned char>& file) {
    const std::vector<std::string> names = test::stringCapabilitiesRead();
    const auto* begin = reinterpret_cast<const char*>(file.data());
    const char* end = begin + file.size();
    for (const std::string& name : names) {
        const char* value = entry.string(name);
        if (value == nullptr) continue;
        if (value < begin || value >= end || std::memchr(value, '\0', size_t(end - value)) == nullptr)
            return "the string of " + name + " lies outside the file";
        if (Finding finding = checkExpansion(value, 23, 79)) return finding;
    }
    for (const StandardCapability& capability : standardNumbers())
        if (entry.number(capability.name) < -1) return std::string("a negative number for ") + capability.name;
    return std::nullopt;
}

// Byte 0 odd: bytes 1-2 are two parameters, the rest a capability string; even: the rest is a file.
inline Finding checkTerminfoInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if ((input.byte() & 1) != 0) {
        const int first = int8_t(input.byte()), second = input.byte();
        const std::string value(input.rest());
        return checkExpansion(value.c_str(), first, second);
    }
    const std::string_view rest = input.rest();
    // Exactly the file's size, so that reading past it is caught.
    const std::vector<unsigned char> file(rest.begin(), rest.end());
    TerminfoEntry entry;
    if (!entry.read(file.data(), file.size())) return std::nullopt;
    return checkEntryStrings(entry, file);
}

}  // namespace selfdoc::fuzz
