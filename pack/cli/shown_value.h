// A value the pack tool echoes (a file name, an option's value) made safe to show on a
// terminal: no control character reaches it, and a long value is cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace selfdoc {

inline constexpr size_t longestShownValue = 200;  // characters

// C0 controls, DEL and C1 controls (raw bytes 80h-9Fh and the UTF-8 code points U+0080-U+009F)
// become '?'; past longestShownValue characters the value is cut and ends in "...".
std::string shownValue(std::string_view value);

// The value in single quotes, as messages quote what the user typed.
std::string quotedValue(std::string_view value);

}  // namespace selfdoc
