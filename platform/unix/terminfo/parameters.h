// terminfo's parameter language (%p1%d, %?...%t...%e...%;) and its padding marks ($<5>).
#pragma once

#include <cstddef>

namespace selfdoc {

constexpr size_t terminfoParameterCount = 9;

// Expands `value` with numeric parameters into out (at most room bytes), padding marks kept;
// returns the length, or 0 where it would not fit.
size_t expandParameters(const char* value, const int (&parameters)[terminfoParameterCount], char* out, size_t room);

// Drops the padding marks ($<5>, $<2*/>) from bytes[0, length); returns the new length.
size_t removePadding(char* bytes, size_t length);

}  // namespace selfdoc
