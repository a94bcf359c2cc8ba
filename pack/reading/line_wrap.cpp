// Long lines of packed text broken at word boundaries, counting cells as the screen draws them.
#include "pack/reading/line_wrap.h"

#include <cstdint>

#include "pack/reading/markup_scan.h"

namespace selfdoc {

namespace {

// Where a line's content is broken: the offsets of the spaces that end each piece.
std::vector<size_t> breaksIn(std::string_view line, size_t width) {
    std::vector<size_t> breaks;
    size_t cells = 0;                    // since the last break
    constexpr size_t none = SIZE_MAX;
    size_t space = none;                 // the last space that may end a piece
    size_t cellsAtSpace = 0;
    for (size_t at = 0; at < line.size();) {
        const LineMarkup item = markupAt(line, at);
        if (item.takesCell()) {
            if (item.kind == Markup::cell && item.value == ' ') {
                space = at;
                cellsAtSpace = cells;
            }
            if (++cells > width && space != none) {
                breaks.push_back(space);
                cells -= cellsAtSpace + 1;
                space = none;
            }
        }
        at += item.length == 0 ? 1 : item.length;
    }
    return breaks;
}

}  // namespace

WrappedText wrapLines(std::string_view text, size_t width) {
    WrappedText wrapped;
    if (text.empty()) return wrapped;
    wrapped.text.reserve(text.size() + text.size() / 32);
    for (const TextLine& line : textLines(text)) {
        size_t from = 0;
        for (const size_t at : breaksIn(line.content, width)) {
            wrapped.text.append(line.content.substr(from, at - from)).append("\r\n");
            wrapped.breaks.push_back(line.start + at);
            from = at + 1;
        }
        wrapped.text.append(line.content.substr(from)).append("\r\n");
    }
    return wrapped;
}

}  // namespace selfdoc
