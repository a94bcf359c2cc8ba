// How a character code page 437 has no glyph for is spelled instead: a look-alike symbol, a
// customary ASCII spelling, or the Latin-ASCII transform's.
#include "pack/reading/transliteration.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "pack/reading/latin_ascii.h"

namespace selfdoc {

namespace {

// Sorted by character. Check marks take code page 437's square root (FBh), crosses an x, so
// that a table of yes and no stays one.
constexpr std::pair<char32_t, std::string_view> spellings[] = {
    {0x00A9, "(c)"},  {0x00AE, "(R)"},     {0x0152, "OE"},   {0x0153, "oe"},  {0x0160, "S"},
    {0x0161, "s"},    {0x0178, "Y"},    {0x017D, "Z"},    {0x017E, "z"},    {0x02C6, "^"},   {0x02DC, "~"},
    {0x2000, " "},    {0x2001, " "},    {0x2002, " "},    {0x2003, " "},    {0x2004, " "},   {0x2005, " "},
    {0x2006, " "},    {0x2007, " "},    {0x2008, " "},    {0x2009, " "},    {0x200A, " "},   {0x2010, "-"},
    {0x2011, "-"},    {0x2012, "-"},    {0x2013, "-"},    {0x2014, "--"},   {0x2015, "--"},  {0x2018, "'"},
    {0x2019, "'"},    {0x201A, ","},    {0x201B, "'"},    {0x201C, "\""},   {0x201D, "\""},  {0x201E, ",,"},
    {0x201F, "\""},   {0x2020, "+"},    {0x2021, "++"},   {0x2026, "..."},  {0x202F, " "},   {0x2030, "o/oo"},
    {0x2032, "'"},    {0x2033, "\""},   {0x2039, "<"},    {0x203A, ">"},    {0x205F, " "},   {0x20AC, "EUR"},
    {0x2122, "(TM)"}, {0x2190, "<-"},   {0x2191, "^"},    {0x2192, "->"},   {0x2193, "v"},   {0x21D0, "<="},
    {0x21D2, "=>"},   {0x21D4, "<=>"},  {0x2212, "-"},    {0x2605, "*"},    {0x2606, "*"},   {0x2610, "[ ]"},
    {0x2611, "[\xFB]"}, {0x2612, "[x]"}, {0x26A0, "!"},   {0x2705, "\xFB"}, {0x2713, "\xFB"}, {0x2714, "\xFB"},
    {0x2716, "x"},    {0x2717, "x"},    {0x2718, "x"},    {0x2728, "*"},    {0x274C, "x"},   {0x274E, "x"},
    {0x2753, "?"},    {0x2757, "!"},    {0x27A1, "->"},   {0x2B05, "<-"},   {0x2B06, "^"},   {0x2B07, "v"},
    {0x2B50, "*"},    {0x3000, " "},    {0x1F534, "o"},   {0x1F7E2, "o"},
};

// Invisible marks that only change how the character before them is drawn: spelled as nothing.
bool isInvisibleMark(char32_t character) {
    return character == 0xFE0E || character == 0xFE0F || character == 0x200D || character == 0x200B;
}

}  // namespace

std::optional<std::string> spellingFor(char32_t character) {
    if (isInvisibleMark(character)) return std::string();
    const auto at = std::lower_bound(std::begin(spellings), std::end(spellings), character,
                                     [](const auto& entry, char32_t c) { return entry.first < c; });
    if (at != std::end(spellings) && at->first == character) return std::string(at->second);
    return latinAsciiSpelling(character);
}

}  // namespace selfdoc
