// The manual the shipped viewers carry, as content/ holds it.
#pragma once

#include <cstdint>
#include <string>

namespace selfdoc::test {

// content/manual.txt, byte for byte.
std::string shippedManualText();
// content/title.txt without its line end.
std::string shippedManualTitle();

// Where the manual's line table lands in the data space, as in the original's layout.
inline constexpr uint16_t shippedManualTableAddress = 0x2BF1;

}  // namespace selfdoc::test
