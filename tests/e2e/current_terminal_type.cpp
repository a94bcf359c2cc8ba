// The terminal description of one type, loaded as the viewer loads it, for the painter in process.
#include "tests/e2e/current_terminal_type.h"

#include "platform/unix/terminfo/capability_lookup.h"
#include "platform/unix/terminfo/terminal_description.h"

namespace selfdoc::e2e {

CurrentTerminalType::CurrentTerminalType(const char* term)
    : installed_(loadTerminalDescription(term) == DescriptionSource::installed) {}

int CurrentTerminalType::number(const char* name) const { return terminalNumber(name); }

}  // namespace selfdoc::e2e
