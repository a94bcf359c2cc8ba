// A value the pack tool echoes (a file name, an option's value) made safe to show on a
// terminal: no control character reaches it, and a long value is cut.
#include "pack/cli/shown_value.h"

#include <cstdint>

#include "pack/reading/utf8_transcoder.h"

namespace selfdoc {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string shownValue(std::string_view value) {
    std::string out;
    size_t characters = 0;
    for (size_t at = 0; at < value.size(); ++characters) {
        if (characters == longestShownValue) return out + "...";
        const Utf8Step step = readUtf8(value, at);
        // A byte that is not UTF-8 is shown as it is (a name in another encoding), unless
        // it is a control there too.
        const char32_t c = step.valid ? step.character : char32_t(uint8_t(value[at]));
        const size_t length = step.valid ? step.length : 1;
        if (isControl(c)) out += '?';
        else out += value.substr(at, length);
        at += length;
    }
    return out;
}

std::string quotedValue(std::string_view value) { return "'" + shownValue(value) + "'"; }

}  // namespace selfdoc
