// Long lines of packed text broken at word boundaries, counting cells as the screen draws them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

struct WrappedText {
    std::string text;
    std::vector<size_t> breaks;  // offsets in the text before wrapping of the spaces that became line ends
};

// text has CR LF line ends. A line of more than `width` cells is broken at the last space
// that leaves at most `width` cells before it; a word longer than the width stays whole.
WrappedText wrapLines(std::string_view text, size_t width);

}  // namespace selfdoc
