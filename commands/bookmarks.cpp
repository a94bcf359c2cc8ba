// F1-F10: jump to the next bookmark marker of a key.
#include "commands/bookmarks.h"

namespace selfdoc {

ReEntry jumpToBookmark(Viewer&, uint8_t) { return ReEntry::key; }

}  // namespace selfdoc
