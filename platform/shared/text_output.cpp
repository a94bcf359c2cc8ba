// Where a face writes text for a reader: the helpers every output shares.
#include "platform/shared/text_output.h"

#include <cstring>

namespace selfdoc {

bool TextOutput::text(const char* zeroEnded) { return text(zeroEnded, std::strlen(zeroEnded)); }

bool TextOutput::lines(const char* zeroEnded) {
    for (const char* at = zeroEnded;;) {
        const size_t length = std::strcspn(at, "\n");
        if (length > 0 && !text(at, length)) return false;
        if (at[length] == 0) return true;
        if (!lineEnd()) return false;
        at += length + 1;
    }
}

}  // namespace selfdoc
