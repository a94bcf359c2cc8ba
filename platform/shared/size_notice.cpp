// What a face shows when its window is smaller than the viewer's 80 x 25 screen.
#include "platform/shared/size_notice.h"

#include "console/console.h"
#include "platform/shared/short_text.h"

namespace selfdoc {

void formatSizeNotice(char* out, size_t size, const char* program, int windowColumns, int windowRows) {
    const auto notice = [&](const char* between) {
        ShortText text(out, size);
        text.add(program).add(" needs ").addNumber(screenColumns).add(" x ").addNumber(screenRows).add(between);
        text.add("this is ").addNumber(uint32_t(windowColumns)).add(" x ").addNumber(uint32_t(windowRows));
        return text.length();
    };
    if (notice(", ") >= size_t(windowColumns)) notice(",\n");
}

}  // namespace selfdoc
