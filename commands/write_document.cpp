// T: copies the document text to a file or a printer port.
#include "commands/write_document.h"

namespace selfdoc {

ReEntry writeDocument(Viewer&) { return ReEntry::key; }

}  // namespace selfdoc
