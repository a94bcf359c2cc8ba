// Markdown, read by md4c, as the viewer's own markup: coloured headings with bookmarks and a
// contents list, wrapped paragraphs, lists, quotes, code, links and tables in code page 437.
#pragma once

#include <string>
#include <string_view>

#include "pack/pack_error.h"

namespace selfdoc {

// Colours of the rendering, on the viewer's black background.
inline constexpr uint8_t markdownHeadingColours[] = {0x0E, 0x0B, 0x0D, 0x0D, 0x0D, 0x0D};  // levels 1-6
inline constexpr uint8_t markdownEmphasis = 0x03, markdownStrong = 0x0F, markdownCode = 0x0A,
                         markdownLink = 0x09, markdownRule = 0x08;

// The width paragraphs are wrapped at.
inline constexpr size_t markdownWidth = 78;

// markdown is code page 437 text with CR LF line ends (its tildes not markup); gives the
// viewer's markup, with CR LF line ends. The first ten headings of levels 1 and 2 get the
// markers 1-9 and 0, which a contents list at the top names.
Result<std::string> renderMarkdown(std::string_view markdown);

}  // namespace selfdoc
