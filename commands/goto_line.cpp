// N: asks for a line number and shows the document from that line.
#include "commands/goto_line.h"

namespace selfdoc {

ReEntry goToLine(Viewer&) { return ReEntry::key; }

}  // namespace selfdoc
