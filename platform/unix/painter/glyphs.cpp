// What a screen cell's byte looks like on a terminal: its code page 437 glyph, or the closest ASCII.
#include "platform/unix/painter/glyphs.h"

#include <strings.h>

#include <cstdlib>

#include <string_view>

#include "console/cp437.h"

namespace selfdoc {

namespace {

// Byte k of this text is the ASCII stand-in for glyph k of code page 437.
constexpr std::string_view asciiGlyphs =
    " oo*****#o#?\?\?\?*><|!PS-|^v><L-^v"  // 00h (\? keeps trigraphs out)
    " !\"#$%&'()*+,-./0123456789:;<=>?"  // 20h
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 40h
    "`abcdefghijklmnopqrstuvwxyz{|}~^"  // 60h
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 80h
    "aiounNao?--?\?!<>###|++++++|+++++"  // A0h
    "++++-++++++++=+++++++++++++#####"  // C0h
    "asGpSsutFOOd8fen=+><()/~o..vn2# "; // E0h
static_assert(asciiGlyphs.size() == 256);

}  // namespace

bool isUtf8Locale(std::string_view locale) {
    // language_territory.codeset@modifier
    const size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    // Without substr, whose range check would bring in the C++ runtime's exceptions.
    std::string_view codeset(locale.data() + dot + 1, locale.size() - dot - 1);
    if (const size_t at = codeset.find('@'); at != std::string_view::npos) codeset = {codeset.data(), at};
    const auto is = [&](std::string_view name) {
        return codeset.size() == name.size() && strncasecmp(codeset.data(), name.data(), name.size()) == 0;
    };
    return is("UTF-8") || is("utf8");
}

char asciiGlyphFor(uint8_t byte) {
    return asciiGlyphs[byte];
}

// Read from the environment as POSIX orders it, the same whatever the C library has installed.
GlyphSet localeGlyphSet() {
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        locale = std::getenv(variable);
        if (locale != nullptr && locale[0] != '\0') break;
    }
    return locale != nullptr && isUtf8Locale(locale) ? GlyphSet::unicode : GlyphSet::ascii;
}

char32_t glyphFor(uint8_t byte, GlyphSet set) {
    if (set == GlyphSet::ascii) return char32_t(asciiGlyphFor(byte));
    return byte == 0x00 ? U' ' : cp437ToUnicode[byte];
}

}  // namespace selfdoc
