// The bytes a viewer sent for each key, made readable: what --trace prints.
#pragma once

#include <string>
#include <string_view>

#include "bench/script_run.h"

namespace selfdoc::bench {

// Escapes as \e, \r, \n, \xNN; printable ASCII and UTF-8 stay as they are.
std::string readable(std::string_view bytes);
std::string traceOf(const std::string& label, const ScriptRun& run);

}  // namespace selfdoc::bench
