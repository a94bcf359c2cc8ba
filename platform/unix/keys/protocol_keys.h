// The keys as the progressive keyboard protocol's first level sends them: CSI code ; modifiers u.
#pragma once

#include <string_view>

#include "console/console.h"

namespace selfdoc {

// The key of CSI parameters u, the parameters as written between the bracket and the u:
// Esc, Enter, Tab and Backspace, a key with Alt or Ctrl, and the keypad's keys (codes 57399
// to 57427); unknownKey for any other.
Key keyForProtocolParameters(std::string_view parameters);

}  // namespace selfdoc
