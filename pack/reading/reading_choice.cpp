// Whether a text without a format named is the viewer's markup or plain text, from what its
// author wrote: markup only where the tildes show they were meant as markup.
#include "pack/reading/reading_choice.h"

#include <optional>

#include "document/markup.h"

namespace selfdoc {

namespace {

// Scans the raw bytes once from the start and stops at the first tilde use that counts as
// deliberate markup, returning its place and a reason. An opening colour code is tested first;
// after that each tilde is judged by the bytes that follow it, while a running line count turns
// offsets into line and column. A colour code alone proves nothing: it is remembered until a later
// ~07 confirms it. If the scan reaches the end, the answer is plain text, placed at the first
// tilde if there was one.
constexpr uint8_t plainAttribute = 0x07;

// Gives 0 past the end, so the look-ahead after a tilde in the last bytes needs no bounds checks
// of its own.
uint8_t byteAt(std::string_view text, size_t at) { return at < text.size() ? uint8_t(text[at]) : 0; }

bool isColourCodeAt(std::string_view text, size_t at) {
    return byteAt(text, at) == tilde && isHexDigit(byteAt(text, at + 1)) && isHexDigit(byteAt(text, at + 2));
}

// Needs isColourCodeAt to hold first. "~1E" gives 1 << 4 | 14, which is 0x1E.
uint8_t attributeAt(std::string_view text, size_t at) {
    return uint8_t(hexValue(byteAt(text, at + 1)) << 4 | hexValue(byteAt(text, at + 2)));
}

// The tilde run that starts at `at`, and whether its line holds nothing but tildes and
// spaces (an underline, not an escape).
size_t tildeRun(std::string_view text, size_t at) {
    size_t end = at;
    while (byteAt(text, end) == tilde) ++end;
    return end - at;
}

// Widens from `at` to both ends of its line, so "~~ ~~" counts as a rule but "a ~~ b" does not.
bool lineIsRule(std::string_view text, size_t at) {
    size_t start = at, end = at;
    while (start > 0 && !isLineEnd(uint8_t(text[start - 1]))) --start;
    while (end < text.size() && !isLineEnd(uint8_t(text[end]))) ++end;
    for (size_t k = start; k < end; ++k)
        if (text[k] != '~' && text[k] != ' ' && text[k] != '\t') return false;
    return true;
}

std::string codeAt(std::string_view text, size_t at) { return std::string(text.substr(at, 3)); }

class EvidenceScan {
public:
    explicit EvidenceScan(std::string_view text) : text_(text) {}

    ReadingChoice run() {
        // Only a code at byte 0 counts by itself, and "~22 fixes" there is left to the loop.
        if (isColourCodeAt(text_, 0) && !readsAsNumber(0))
            return found(0, "it opens with a starting colour " + codeAt(text_, 0));
        for (size_t at = 0; at < text_.size(); ++at) {
            const uint8_t b = uint8_t(text_[at]);
            if (isLineEnd(b)) {
                nextLine(at);
                continue;
            }
            if (b != tilde) continue;
            if (std::optional<ReadingChoice> choice = evidenceAt(at)) return *choice;
        }
        ReadingChoice plain;
        if (firstTilde_) plain.reason = "no tilde in it reads as markup written on purpose";
        plain.place = firstTilde_.value_or(SourcePlace{});
        return plain;
    }

private:
    // Takes `at` by reference and leaves it on the last byte of what it read, since the loop in
    // run() adds the final step.
    std::optional<ReadingChoice> evidenceAt(size_t& at) {
        if (!firstTilde_) firstTilde_ = SourcePlace{line_, at - lineStart_ + 1};
        const uint8_t next = byteAt(text_, at + 1);
        if (next == hashSign && isDigitByte(byteAt(text_, at + 2)))
            return found(at, "it holds a bookmark marker " + codeAt(text_, at));
        if (next == tilde) {
            const size_t run = tildeRun(text_, at);
            // Only a run of exactly two is an escape; longer runs are skipped whole as decoration.
            if (run == 2 && !lineIsRule(text_, at)) return found(at, "it writes ~~ for a tilde");
            at += run - 1;
            return std::nullopt;
        }
        if (!isColourCodeAt(text_, at)) return std::nullopt;
        const uint8_t attribute = attributeAt(text_, at);
        // A text with a starting colour is markup already, so only 07 sets a colour back here.
        const bool setsBack = attribute == plainAttribute;
        // In "a ~0Eb~07" the ~0E at 1:3 is reported, and the reason names the ~07 at 1:7.
        if (setsBack && open_)
            return found(*open_, "its colour code " + codeAt(text_, *open_) + " is set back by " + codeAt(text_, at) +
                                     " at " + std::to_string(line_) + ":" + std::to_string(at - lineStart_ + 1));
        // A later colour does not replace the open one, so the place reported is the earliest.
        if (!setsBack && !open_) openAt(at);
        at += 2;
        return std::nullopt;
    }

    static bool isDigitByte(uint8_t b) { return b >= '0' && b <= '9'; }

    // "~22 fixes", "~10%": two decimal digits and no letter after them.
    bool readsAsNumber(size_t at) const {
        const uint8_t after = byteAt(text_, at + 3);
        const bool letterAfter = (after >= 'A' && after <= 'Z') || (after >= 'a' && after <= 'z');
        return isDigitByte(byteAt(text_, at + 1)) && isDigitByte(byteAt(text_, at + 2)) && !letterAfter;
    }

    void openAt(size_t at) {
        open_ = at;
        openPlace_ = {line_, at - lineStart_ + 1};
    }

    void nextLine(size_t at) {
        // The CR of a CR LF pair is passed over, so the pair counts as one line end, at its LF.
        if (text_[at] == '\r' && byteAt(text_, at + 1) == '\n') return;
        ++line_;
        lineStart_ = at + 1;
    }

    ReadingChoice found(size_t at, std::string reason) {
        ReadingChoice choice{true, {}, std::move(reason)};
        // The open code may lie on an earlier line than the scan has reached, so its place was
        // saved when it was met.
        choice.place = open_ && at == *open_ ? openPlace_ : SourcePlace{line_, at - lineStart_ + 1};
        return choice;
    }

    std::string_view text_;
    std::optional<size_t> open_;  // the first colour code not yet set back
    SourcePlace openPlace_;
    size_t line_ = 1;
    size_t lineStart_ = 0;
    std::optional<SourcePlace> firstTilde_;
};

}  // namespace

ReadingChoice chooseReading(std::string_view input) { return EvidenceScan(input).run(); }

std::string describeReading(const ReadingChoice& choice) {
    if (choice.markup)
        return "read as markup, since " + choice.reason + " (--from plain shows every tilde as written)";
    return "read as plain text, every tilde as written: " + choice.reason +
           " (--from markup reads ~hh as colour codes, ~# as markers, ~~ as a tilde)";
}

}  // namespace selfdoc
