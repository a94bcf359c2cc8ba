// Where terminfo's compiled format keeps the standard capabilities the viewer reads.
#pragma once

#include <span>
#include <string_view>

namespace selfdoc {

// The index of a standard capability in its section, or -1 for a name the viewer does not
// read by index (an extended capability, or one it never asks for).
int standardFlagIndex(std::string_view name);
int standardNumberIndex(std::string_view name);
int standardStringIndex(std::string_view name);

// The name in place, not by address: the table is a tenth of the static viewer's constants.
// Whether a capability's name is `name`: its first two bytes are weighed before the rest, as
// the viewer's start asks for a few hundred names among hundreds.
bool sameName(std::string_view name, const char* other);

struct StandardCapability {
    char name[7];
    short index;
};
// The capabilities found by index, kf0 to kf63 aside.
std::span<const StandardCapability> standardFlags();
std::span<const StandardCapability> standardNumbers();
std::span<const StandardCapability> standardStrings();

}  // namespace selfdoc
