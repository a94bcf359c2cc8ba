// What --check tells an author about a document before it ships: markup that does not do
// what it looks like, markers and their keys, what the screen cuts, and the size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/reading/document_source.h"

namespace selfdoc {

enum class Severity : uint8_t { error, warning, note };

// Findings that packing tells the author too, the first of each kind.
enum class Told : uint8_t { onlyByCheck, accidentalColour, neverShown, transliterated, reading, encoding };

struct Finding {
    SourcePlace place;  // line 0: the whole document
    Severity severity;
    std::string message;
    Told told = Told::onlyByCheck;
};

// text and the rest as decodeDocument makes them. Findings in document order, the
// whole-document ones last.
std::vector<Finding> checkDocument(const DecodedDocument& document);

// What packing says of the findings: the first of each kind it tells, with how many there
// are when more than one.
std::vector<Finding> findingsToldWhenPacking(const std::vector<Finding>& findings);

// The findings for --check: errors first, then warnings, then notes, each in document order.
std::vector<Finding> bySeverity(std::vector<Finding> findings);

// "3 errors, 12 warnings, 659 notes".
std::string findingsSummary(const std::vector<Finding>& findings);

// True when a finding is an error or a warning (notes do not count).
bool needsAttention(const std::vector<Finding>& findings);

// "FILE:LINE:COLUMN: warning: message".
std::string formatFinding(std::string_view file, const Finding& finding);

}  // namespace selfdoc
