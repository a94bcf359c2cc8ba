// Every string capability the viewer asks a terminal description for, by name.
#pragma once

#include <string>
#include <vector>

#include "platform/unix/keys/extended_keys.h"
#include "platform/unix/terminfo/capability_names.h"

namespace selfdoc::test {

inline std::vector<std::string> stringCapabilitiesRead() {
    std::vector<std::string> names;
    for (const StandardCapability& capability : standardStrings()) names.emplace_back(capability.name);
    for (int n = 0; n <= 63; ++n) names.push_back("kf" + std::to_string(n));
    for (size_t k = 0; !extendedKeyName(k).empty(); ++k) names.emplace_back(extendedKeyName(k));
    return names;
}

}  // namespace selfdoc::test
