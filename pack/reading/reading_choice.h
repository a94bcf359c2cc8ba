// Whether a text without a format named is the viewer's markup or plain text, from what its
// author wrote: markup only where the tildes show they were meant as markup.
#pragma once

#include <string>
#include <string_view>

#include "pack/pack_error.h"

namespace selfdoc {

struct ReadingChoice {
    bool markup = false;
    SourcePlace place;   // where the evidence is, or the first tilde of a plain text
    std::string reason;  // "a bookmark marker ~#1", ...; empty: the text has no tilde
};

// Evidence of markup meant on purpose: a bookmark marker ~#0-~#9, a starting colour in the
// first bytes (not one that reads as a number, "~22 fixes"), a colour code that a later code
// sets back to 07, a ~~ escape (not a line of tildes).
// A tilde is the same byte in every encoding read, so the raw input will do.
ReadingChoice chooseReading(std::string_view input);

// The one note line that says which reading was chosen, why, and how to choose the other.
std::string describeReading(const ReadingChoice& choice);

}  // namespace selfdoc
