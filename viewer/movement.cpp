// Moving the view: one line, one page, the ends of the document, and sideways.
#include "viewer/movement.h"

namespace selfdoc {

// Not built yet: each key goes back to the key wait.
ReEntry moveLeft(Viewer&) { return ReEntry::key; }
ReEntry moveRight(Viewer&) { return ReEntry::key; }
ReEntry moveHome(Viewer&) { return ReEntry::key; }
ReEntry moveEnd(Viewer&) { return ReEntry::key; }
ReEntry pageUp(Viewer&) { return ReEntry::key; }
ReEntry pageDown(Viewer&) { return ReEntry::key; }
ReEntry lineDown(Viewer&) { return ReEntry::key; }
ReEntry lineUp(Viewer&) { return ReEntry::key; }

}  // namespace selfdoc
