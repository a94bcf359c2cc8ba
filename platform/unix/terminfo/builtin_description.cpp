// The description assumed for a terminal type that has none installed: what the terminals
// that follow xterm share.
#include "platform/unix/terminfo/builtin_description.h"

#include <cstring>

#include "platform/shared/short_text.h"
#include "platform/unix/terminfo/entry_writer.h"

namespace selfdoc {

namespace {

// ECMA-48 cursor, erase and scroll sequences; 16 colours as 3x/9x and 4x/10x. The keypad is
// left in normal mode (no smkx), so the cursor keys send CSI; Home and End also come as
// Find and Select (CSI 1 ~ and CSI 4 ~), which the keys read as Home and End.
// Name, value, name, value ..., each ended by a zero byte, the string's own zero last: one
// string, not a table of addresses, in the static viewer.
constexpr char strings[] =
    "cr" "\0" "\r" "\0"
    "csr" "\0" "\033[%i%p1%d;%p2%dr" "\0"
    "clear" "\0" "\033[H\033[2J" "\0"
    "el" "\0" "\033[K" "\0"
    "hpa" "\0" "\033[%i%p1%dG" "\0"
    "vpa" "\0" "\033[%i%p1%dd" "\0"
    "cup" "\0" "\033[%i%p1%d;%p2%dH" "\0"
    "cud1" "\0" "\n" "\0"
    "cub1" "\0" "\b" "\0"
    "cuf1" "\0" "\033[C" "\0"
    "cuf" "\0" "\033[%p1%dC" "\0"
    "cub" "\0" "\033[%p1%dD" "\0"
    "dch" "\0" "\033[%p1%dP" "\0"
    "ind" "\0" "\n" "\0"
    "ri" "\0" "\033M" "\0"
    "cnorm" "\0" "\033[?25h" "\0"
    "bold" "\0" "\033[1m" "\0"
    "rev" "\0" "\033[7m" "\0"
    "sgr0" "\0" "\033[m" "\0"
    "op" "\0" "\033[39;49m" "\0"
    "setaf" "\0" "\033[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m" "\0"
    "setab" "\0" "\033[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m" "\0"
    "kcuu1" "\0" "\033[A" "\0"
    "kcud1" "\0" "\033[B" "\0"
    "kcuf1" "\0" "\033[C" "\0"
    "kcub1" "\0" "\033[D" "\0"
    "khome" "\0" "\033[H" "\0"
    "kend" "\0" "\033[F" "\0"
    "kfnd" "\0" "\033[1~" "\0"
    "kslt" "\0" "\033[4~" "\0"
    "kich1" "\0" "\033[2~" "\0"
    "kdch1" "\0" "\033[3~" "\0"
    "kpp" "\0" "\033[5~" "\0"
    "knp" "\0" "\033[6~" "\0"
    "kbs" "\0" "\177" "\0"
    "kcbt" "\0" "\033[Z" "\0"
    "kf1" "\0" "\033OP" "\0"
    "kf2" "\0" "\033OQ" "\0"
    "kf3" "\0" "\033OR" "\0"
    "kf4" "\0" "\033OS" "\0"
    "kf5" "\0" "\033[15~" "\0"
    "kf6" "\0" "\033[17~" "\0"
    "kf7" "\0" "\033[18~" "\0"
    "kf8" "\0" "\033[19~" "\0"
    "kf9" "\0" "\033[20~" "\0"
    "kf10" "\0" "\033[21~" "\0"
    "kf11" "\0" "\033[23~" "\0"
    "kf12" "\0" "\033[24~" "\0";

// The cursor and editing keys with modifiers, as CSI 1 ; m A or CSI 5 ; m ~ (m from 2 to 8):
// name and form, each ended by a zero byte, as the strings above.
constexpr char modifiedKeys[] =
    "kUP\0" "\033[1;%dA\0" "kDN\0" "\033[1;%dB\0" "kRIT\0" "\033[1;%dC\0" "kLFT\0" "\033[1;%dD\0"
    "kHOM\0" "\033[1;%dH\0" "kEND\0" "\033[1;%dF\0" "kPRV\0" "\033[5;%d~\0" "kNXT\0" "\033[6;%d~\0"
    "kIC\0" "\033[2;%d~\0" "kDC\0" "\033[3;%d~\0";
constexpr size_t modifiedKeyCount = 10;
constexpr int firstModifier = 2, lastModifier = 8;
char modifiedValues[modifiedKeyCount][lastModifier - firstModifier + 1][12];
char modifiedNames[modifiedKeyCount][lastModifier - firstModifier + 1][8];

}  // namespace

size_t writeBuiltInDescription(unsigned char* out, size_t room) {
    TerminfoWriter writer("xterm-compatible|the viewer's own description of a terminal that follows xterm");
    writer.flag("am");
    writer.flag("xenl");
    writer.number("cols", 80);
    writer.number("lines", 24);
    writer.number("colors", 16);
    for (const char* name = strings; *name != '\0';) {
        const char* value = name + std::strlen(name) + 1;
        writer.string(name, value);
        name = value + std::strlen(value) + 1;
    }
    const char* base = modifiedKeys;
    for (size_t key = 0; key < modifiedKeyCount; ++key) {
        const char* form = base + std::strlen(base) + 1;
        for (int modifier = firstModifier; modifier <= lastModifier; ++modifier) {
            char* name = modifiedNames[key][modifier - firstModifier];
            char* value = modifiedValues[key][modifier - firstModifier];
            ShortText(name, sizeof modifiedNames[0][0]).add(base).addNumber(uint32_t(modifier));
            // The form's one "%d" becomes the modifier.
            ShortText text(value, sizeof modifiedValues[0][0]);
            for (const char* at = form; *at != '\0'; ++at) {
                if (at[0] == '%' && at[1] == 'd') {
                    text.addNumber(uint32_t(modifier));
                    ++at;
                } else {
                    text.add(*at);
                }
            }
            writer.string(name, value);
        }
        base = form + std::strlen(form) + 1;
    }
    return writer.write(out, room);
}

}  // namespace selfdoc
