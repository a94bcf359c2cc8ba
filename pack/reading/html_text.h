// Raw HTML in Markdown as a reader sees it: tags dropped, their text kept, an image as its
// alt text.
#pragma once

#include <string>
#include <string_view>

namespace selfdoc {

// What a tag shows: an <img>'s alt text (none: nothing), a line break for <br>, else nothing.
std::string textOfTag(std::string_view tag);

// True for <br>, <br/>, <br />, any case.
bool isLineBreakTag(std::string_view tag);

// HTML with its tags and comments dropped, images as their alt text, runs of white space as one.
std::string textOfHtml(std::string_view html);

}  // namespace selfdoc
