// F and C: find a text regardless of letter case, and find it again.
#include "commands/text_search.h"

namespace selfdoc {

ReEntry find(Viewer&) { return ReEntry::key; }
ReEntry findAgain(Viewer&) { return ReEntry::key; }

}  // namespace selfdoc
