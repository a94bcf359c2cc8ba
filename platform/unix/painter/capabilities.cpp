// The terminal's capabilities as the painter uses them, read from its terminfo entry once.
#include "platform/unix/painter/capabilities.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

namespace {

FixedCapability fixed(const char* name) {
    FixedCapability result;
    result.value = capability(name);
    const size_t length = formatCapability(result.value, 0, 0, result.bytes, sizeof result.bytes);
    // Anything that may not fit goes out through the terminfo routines each time.
    result.length = length < sizeof result.bytes ? uint8_t(length) : 0;
    return result;
}

// The parameters of a plain SGR sequence (Esc [ digits and semicolons m) into `into`; false for any other.
bool sgrParameters(const char* sequence, char (&into)[20]) {
    const size_t length = std::strlen(sequence);
    if (length < 4 || length - 3 >= sizeof into || sequence[0] != '\x1B' || sequence[1] != '[' ||
        sequence[length - 1] != 'm')
        return false;
    for (size_t k = 2; k + 1 < length; ++k)
        if (!std::isdigit((unsigned char)sequence[k]) && sequence[k] != ';') return false;
    std::memcpy(into, sequence + 2, length - 3);
    into[length - 3] = '\0';
    return true;
}

}  // namespace

void TerminalCapabilities::read(ColourMode mode) {
    cup = ParameterFormat(capability("cup"));
    csr = capability("csr");
    ech = capability("ech");
    cuf = ParameterFormat(capability("cuf"));
    cub = ParameterFormat(capability("cub"));
    hpa = ParameterFormat(capability("hpa"));
    vpa = ParameterFormat(capability("vpa"));
    dch = capability("dch");
    ich = capability("ich");
    el = fixed("el");
    ind = fixed("ind");
    ri = fixed("ri");
    sgr0 = fixed("sgr0");
    op = fixed("op");
    bold = fixed("bold");
    rev = fixed("rev");
    clear = fixed("clear");
    cr = fixed("cr");
    cuf1 = fixed("cuf1");
    cub1 = fixed("cub1");
    cud1 = fixed("cud1");
    colours = mode != ColourMode::none;
    // string_view's find, not strstr: the static viewer has no other use for the C library's.
    const std::string_view reset = sgr0.length > 0 ? sgr0.bytes : "";
    sgr0ResetsColours = reset.find("\x1B[m") != reset.npos || reset.find("\x1B[0m") != reset.npos;
    if (colours) {
        const char* foreground = capability("setaf");
        const char* background = capability("setab");
        for (int colour = 0; colour < 16; ++colour) {
            setaf[colour][formatCapability(foreground, colour, 0, setaf[colour], sizeof setaf[colour] - 1)] = '\0';
            setab[colour][formatCapability(background, colour, 0, setab[colour], sizeof setab[colour] - 1)] = '\0';
        }
        combinedColours = true;
        for (int colour = 0; colour < 16; ++colour)
            combinedColours = combinedColours && sgrParameters(setaf[colour], setafParameters[colour]) &&
                              sgrParameters(setab[colour], setabParameters[colour]);
    }
    backColourErase = terminalFlag("bce");
    autoMargin = terminalFlag("am");
    lateWrap = terminalFlag("xenl");
    canScroll = csr != nullptr && ind.value != nullptr && ri.value != nullptr && (lateWrap || !autoMargin);
}

}  // namespace selfdoc
