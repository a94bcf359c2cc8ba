// The description of the terminal the viewer runs on: its installed terminfo entry, or the
// built-in one where there is none.
#include "platform/unix/terminfo/terminal_description.h"

#include <cstring>

#include "platform/unix/terminfo/builtin_description.h"
#include "platform/unix/terminfo/database.h"

namespace selfdoc {

namespace {

// The largest compiled entry, with a byte to spare to tell a longer file.
unsigned char descriptionBytes[32769];
TerminfoEntry description;

}  // namespace

bool isScreenTerminalType(const char* term) {
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

DescriptionSource loadTerminalDescription(const char* term) {
    const size_t size = readTerminfoFile(term != nullptr ? term : "", terminfoPlacesFromEnvironment(), descriptionBytes,
                                         sizeof descriptionBytes);
    if (size > 0 && description.read(descriptionBytes, size)) return DescriptionSource::installed;
    description.read(descriptionBytes, writeBuiltInDescription(descriptionBytes, sizeof descriptionBytes));
    return DescriptionSource::builtIn;
}

const TerminfoEntry& terminalDescription() { return description; }

}  // namespace selfdoc
