// The description assumed for a terminal type that has none installed: what the terminals
// that follow xterm share.
#include "platform/unix/terminfo/builtin_description.h"


#include "platform/shared/short_text.h"
#include "platform/unix/terminfo/entry_writer.h"

namespace selfdoc {

namespace {

struct Capability {
    const char* name;
    const char* value;
};

// ECMA-48 cursor, erase and scroll sequences; 16 colours as 3x/9x and 4x/10x. The keypad is
// left in normal mode (no smkx), so the cursor keys send CSI; Home and End also come as
// Find and Select (CSI 1 ~ and CSI 4 ~), which the keys read as Home and End.
constexpr Capability strings[] = {
    {"cr", "\r"},
    {"csr", "\033[%i%p1%d;%p2%dr"},
    {"clear", "\033[H\033[2J"},
    {"el", "\033[K"},
    {"hpa", "\033[%i%p1%dG"},
    {"vpa", "\033[%i%p1%dd"},
    {"cup", "\033[%i%p1%d;%p2%dH"},
    {"cud1", "\n"},
    {"cub1", "\b"},
    {"cuf1", "\033[C"},
    {"cuf", "\033[%p1%dC"},
    {"cub", "\033[%p1%dD"},
    {"dch", "\033[%p1%dP"},
    {"ind", "\n"},
    {"ri", "\033M"},
    {"cnorm", "\033[?25h"},
    {"bold", "\033[1m"},
    {"rev", "\033[7m"},
    {"sgr0", "\033[m"},
    {"op", "\033[39;49m"},
    {"setaf", "\033[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m"},
    {"setab", "\033[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m"},
    {"kcuu1", "\033[A"},
    {"kcud1", "\033[B"},
    {"kcuf1", "\033[C"},
    {"kcub1", "\033[D"},
    {"khome", "\033[H"},
    {"kend", "\033[F"},
    {"kfnd", "\033[1~"},
    {"kslt", "\033[4~"},
    {"kich1", "\033[2~"},
    {"kdch1", "\033[3~"},
    {"kpp", "\033[5~"},
    {"knp", "\033[6~"},
    {"kbs", "\177"},
    {"kcbt", "\033[Z"},
    {"kf1", "\033OP"},
    {"kf2", "\033OQ"},
    {"kf3", "\033OR"},
    {"kf4", "\033OS"},
    {"kf5", "\033[15~"},
    {"kf6", "\033[17~"},
    {"kf7", "\033[18~"},
    {"kf8", "\033[19~"},
    {"kf9", "\033[20~"},
    {"kf10", "\033[21~"},
    {"kf11", "\033[23~"},
    {"kf12", "\033[24~"},
};

// The cursor and editing keys with modifiers, as CSI 1 ; m A or CSI 5 ; m ~ (m from 2 to 8).
struct ModifiedKey {
    const char* name;
    const char* form;
};
constexpr ModifiedKey modifiedKeys[] = {
    {"kUP", "\033[1;%dA"}, {"kDN", "\033[1;%dB"}, {"kRIT", "\033[1;%dC"}, {"kLFT", "\033[1;%dD"},
    {"kHOM", "\033[1;%dH"}, {"kEND", "\033[1;%dF"}, {"kPRV", "\033[5;%d~"}, {"kNXT", "\033[6;%d~"},
    {"kIC", "\033[2;%d~"},  {"kDC", "\033[3;%d~"},
};
constexpr int firstModifier = 2, lastModifier = 8;
char modifiedValues[std::size(modifiedKeys)][lastModifier - firstModifier + 1][12];
char modifiedNames[std::size(modifiedKeys)][lastModifier - firstModifier + 1][8];

}  // namespace

size_t writeBuiltInDescription(unsigned char* out, size_t room) {
    TerminfoWriter writer("xterm-compatible|the viewer's own description of a terminal that follows xterm");
    writer.flag("am");
    writer.flag("xenl");
    writer.number("cols", 80);
    writer.number("lines", 24);
    writer.number("colors", 16);
    for (const Capability& capability : strings) writer.string(capability.name, capability.value);
    for (size_t key = 0; key < std::size(modifiedKeys); ++key)
        for (int modifier = firstModifier; modifier <= lastModifier; ++modifier) {
            char* name = modifiedNames[key][modifier - firstModifier];
            char* value = modifiedValues[key][modifier - firstModifier];
            ShortText(name, sizeof modifiedNames[0][0]).add(modifiedKeys[key].name).addNumber(uint32_t(modifier));
            // The form's one "%d" becomes the modifier.
            ShortText text(value, sizeof modifiedValues[0][0]);
            for (const char* at = modifiedKeys[key].form; *at != '\0'; ++at) {
                if (at[0] == '%' && at[1] == 'd') {
                    text.addNumber(uint32_t(modifier));
                    ++at;
                } else {
                    text.add(*at);
                }
            }
            writer.string(name, value);
        }
    return writer.write(out, room);
}

}  // namespace selfdoc
