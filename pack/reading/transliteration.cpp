// ASCII spellings of characters code page 437 has no glyph for, as writers have long typed them.
#include "pack/reading/transliteration.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace selfdoc {

namespace {

// Sorted by character.
constexpr std::pair<char32_t, std::string_view> spellings[] = {
    {0x00A9, "(c)"},  {0x00AE, "(R)"},     {0x0152, "OE"},   {0x0153, "oe"},  {0x0160, "S"},
    {0x0161, "s"},    {0x0178, "Y"},    {0x017D, "Z"},    {0x017E, "z"},    {0x02C6, "^"},   {0x02DC, "~"},
    {0x2000, " "},    {0x2001, " "},    {0x2002, " "},    {0x2003, " "},    {0x2004, " "},   {0x2005, " "},
    {0x2006, " "},    {0x2007, " "},    {0x2008, " "},    {0x2009, " "},    {0x200A, " "},   {0x2010, "-"},
    {0x2011, "-"},    {0x2012, "-"},    {0x2013, "-"},    {0x2014, "--"},   {0x2015, "--"},  {0x2018, "'"},
    {0x2019, "'"},    {0x201A, ","},    {0x201B, "'"},    {0x201C, "\""},   {0x201D, "\""},  {0x201E, ",,"},
    {0x201F, "\""},   {0x2020, "+"},    {0x2021, "++"},   {0x2026, "..."},  {0x202F, " "},   {0x2030, "o/oo"},
    {0x2032, "'"},    {0x2033, "\""},   {0x2039, "<"},    {0x203A, ">"},    {0x205F, " "},   {0x20AC, "EUR"},
    {0x2122, "(TM)"}, {0x2212, "-"},    {0x3000, " "},
};

}  // namespace

std::optional<std::string_view> asciiSpelling(char32_t character) {
    const auto at = std::lower_bound(std::begin(spellings), std::end(spellings), character,
                                     [](const auto& entry, char32_t c) { return entry.first < c; });
    if (at == std::end(spellings) || at->first != character) return std::nullopt;
    return at->second;
}

}  // namespace selfdoc
