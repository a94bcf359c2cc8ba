// The terminal description of one type, loaded as the viewer loads it, for the painter in process.
#include "tests/e2e/terminfo_entry.h"

#include "platform/unix/terminal_description.h"
#include "platform/unix/terminal_output.h"

namespace selfdoc::e2e {

TerminfoEntry::TerminfoEntry(const char* term)
    : installed_(loadTerminalDescription(term) == DescriptionSource::installed) {}

int TerminfoEntry::number(const char* name) const { return terminalNumber(name); }

}  // namespace selfdoc::e2e
