// A capability read once into its pieces writes what formatting it each time writes.
#include <gtest/gtest.h>

#include <string>

#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {
namespace {

std::string formatted(const char* value, int first, int second, size_t room) {
    char bytes[64];
    return std::string(bytes, formatCapability(value, first, second, bytes, room));
}

std::string formattedOnce(const char* value, int first, int second, size_t room) {
    char bytes[64];
    return std::string(bytes, ParameterFormat(value).format(first, second, bytes, room));
}

TEST(ParameterFormat, WritesWhatFormattingEachTimeWrites) {
    const char* values[] = {
        "\x1B[%i%p1%d;%p2%dH",  // both numbers one up
        "\x1B[%p1%dC",
        "\x1B[%p2%d;%p1%dH",  // the second number first
        "%i%i%p1%d",          // %i twice: two up
        "\x1B[%p1%d%i;%p2%dH",  // %i after a number counts from there: left to the terminfo routines
        "%%%p1%d%%",
        "\x1B[%i%p1%dG$<5>",  // padding
        "\x1B[%p1%d;%p1%d;%p1%d;%p1%dH",  // more numbers than are read
        "abcdefghijklmnopqrstuvwxyz%p1%d",  // a piece longer than is read
        "\x1B[%p1%{1}%+%dG",  // arithmetic
        "\x1B[H",
    };
    for (const char* value : values)
        for (const int first : {0, 9, 24, 79})
            for (const size_t room : {size_t(64), size_t(14)}) {
                const std::string bytes = formatted(value, first, 79 - first, room);
                EXPECT_EQ(formattedOnce(value, first, 79 - first, room), bytes)
                    << value + 1 << " with " << first << " in " << room;
                // A length told without formatting is the length formatted.
                const size_t length = ParameterFormat(value).length(first, 79 - first, room);
                if (length != 0) {
                    EXPECT_EQ(length, bytes.size()) << value + 1 << " with " << first << " in " << room;
                }
            }
}

TEST(ParameterFormat, NoneWithoutAValue) {
    char bytes[8];
    EXPECT_EQ(ParameterFormat(nullptr).format(1, 2, bytes, sizeof bytes), 0u);
}

}  // namespace
}  // namespace selfdoc
