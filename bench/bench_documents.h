// The generated texts: plain prose near the size limit, and the same with dense colour markup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace selfdoc::bench {

// A document fits when its bytes with CR LF line ends plus two bytes per line stay within this.
inline constexpr size_t documentBudget = 62217;

// The word planted once in each generated text, well below the first page, for the search.
inline constexpr const char* plantedWord = "waypoint42";

// The cost of an LF-ended text against documentBudget (each LF becomes CR LF).
size_t documentCost(std::string_view lfText);

// Lines of words, some longer than the screen, some empty, LF-ended, at most `budget`.
std::string plainDocument(size_t budget);
// As plainDocument, with a colour code before nearly every word and now and then a literal tilde.
std::string colourDocument(size_t budget);
// Shorter lines of words, none wider than the screen: 1,000 bytes of them fill the first screen,
// so that texts of every size show the same amount of it.
std::string shortLineDocument(size_t budget);

// A word of `text` found in one line only (ignoring letter case, as a substring), at least
// eight letters long, in a line past the first `skipLines`; empty when there is none.
std::string uniqueSearchWord(std::string_view text, size_t skipLines);

}  // namespace selfdoc::bench
