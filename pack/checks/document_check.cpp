// What --check tells an author about a document before it ships: markup that does not do
// what it looks like, markers and their keys, what the screen cuts, and the size.
#include "pack/checks/document_check.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdint>
#include <cstdio>

#include "console/console.h"
#include "document/image_format.h"
#include "pack/checks/marker_reach.h"
#include "pack/image/document_size.h"
#include "pack/image/image_builder.h"
#include "pack/reading/markup_scan.h"
#include "pack/reading/utf8_transcoder.h"
#include "viewer/commands/bookmarks.h"
#include "viewer/commands/movement.h"

namespace selfdoc {

namespace {

constexpr uint8_t tab = 0x09;

SourcePlace placeOf(size_t lineIndex, size_t byte) { return {lineIndex + 1, byte + 1}; }

// Two hex digits and an h, so 0Ah for 0x0A. The cast gives the variadic call the unsigned int that
// %X expects, and the room of 8 holds the three characters and the closing NUL.
std::string hexByte(uint8_t b) {
    char out[8];
    std::snprintf(out, sizeof out, "%02Xh", unsigned(b));
    return out;
}

// A byte of the packed text as an author would recognise it in a message.
std::string quoteByte(uint8_t b) {
    // NUL and the space are named in words, since between quotes they would look like nothing.
    // Printable ASCII is shown as its glyph alone; control bytes, 7Fh and the upper half also get
    // their hex value, because the glyph alone may not tell an author which byte it is.
    if (b == 0) return "NUL (00h)";
    if (b == ' ') return "a space";
    const std::string glyph = "'" + cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1)) + "'";
    if (b > 0x20 && b < 0x7F) return glyph;
    return glyph + " (" + hexByte(b) + ")";
}

// Packed text is in code page 437 while messages are UTF-8, so quoted bytes are converted first;
// putting them into a message directly would garble those above 7Fh.
std::string quoteBytes(std::string_view bytes) { return "'" + cp437ToUtf8(bytes) + "'"; }

// The mask keeps the index within the 16 names, whatever the caller passes. The order of the names
// is the colour number itself, so an entry must not be moved.
const char* colourName(uint8_t c) {
    static const std::array<const char*, 16> names{
        "black",    "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
        "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};
    return names[c & 15];
}

// The low four bits are the foreground and the high four the background: 1Eh gives "1Eh, yellow on
// blue", from colour 14 on colour 1.
std::string describeColour(uint8_t attribute) {
    return hexByte(attribute) + ", " + colourName(attribute & 15) + " on " + colourName(attribute >> 4);
}

// Zero takes the plural form too, so a summary reads "0 errors".
std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Checks one line of the text. The line is split once into the items the screen would draw, and
// each check walks that same list and appends to the findings vector shared by the whole document.
// The object keeps a reference to that vector and a view of the line, so both must outlive it;
// checkDocument makes one per line and drops it after run.
class LineChecker {
public:
    // setBackBefore: a colour code that starts before this offset in the line is set back to
    // plain by a later code somewhere in the document.
    LineChecker(std::vector<Finding>& findings, size_t index, std::string_view line, uint8_t startingColour,
                size_t setBackBefore)
        : findings_(findings), index_(index), line_(line), startingColour_(startingColour),
          setBackBefore_(setBackBefore) {}

    // The order of the checks shows in the result: checkDocument sorts by place with a stable
    // sort, so two findings at the same byte stay in the order in which they were added here. A
    // code that colours nothing is therefore reported before the remark that it may be accidental.
    void run() {
        const std::vector<LineMarkup> items = readAsDrawn(line_);
        checkTildes(items);
        checkColours(items);
        checkAccidentalColours(items);
        checkWidth(items);
        checkNuls(items);
    }

private:
    // With the default, Told::onlyByCheck, a finding is left out by findingsToldWhenPacking. A
    // check that passes another value also gets its finding told while packing, grouped with the
    // others of the same value.
    void add(size_t byte, Severity severity, std::string message, Told told = Told::onlyByCheck) {
        findings_.push_back({placeOf(index_, byte), severity, std::move(message), told});
    }

    // Reading past the end gives CR, as if the line end followed the content. The tilde checks can
    // thus look one or two bytes ahead without a bounds test, and CR tells them that the line is
    // over.
    uint8_t byteAt(size_t at) const { return at < line_.size() ? uint8_t(line_[at]) : CR; }

    void checkTildes(const std::vector<LineMarkup>& items) {
        for (const LineMarkup& item : items) {
            // For a line "a~" the tilde is at 1, byteAt(2) gives CR, and the message speaks of the
            // end of the line. For "~/bin" it quotes the slash.
            if (item.kind == Markup::loneTilde) {
                // It shows as written ("~/bin"); only a later edit could make it markup.
                const uint8_t next = byteAt(item.at + 1);
                add(item.at, Severity::note,
                    std::string(next == CR ? "a tilde at the end of the line"
                                                    : "a tilde before " + quoteByte(next)) +
                        " is shown as itself; write ~~ for a tilde that shows wherever it stands");
            } else if (item.kind == Markup::vanishedTilde) {
                // The byte behind the single hex digit is what keeps this from being a colour
                // code. In "~5x" the tilde is at 0, the digit at 1 and x at 2: the screen shows
                // "5x" and the tilde is gone.
                const uint8_t after = byteAt(item.at + 2);
                add(item.at, Severity::warning,
                    "this tilde shows nothing: one hex digit, " + quoteByte(byteAt(item.at + 1)) + ", follows it, then " +
                        (after == CR ? std::string("the line end") : quoteByte(after)) +
                        ", which makes no colour code; write ~~ for a tilde");
            }
        }
    }

    // A colour code colours the cells drawn after it; one followed by none on its line,
    // or by another code first, does not do what it looks like.
    void checkColours(const std::vector<LineMarkup>& items) {
        // The byte at which drawing stops while the view is not scrolled. Codes from there on are
        // not read in that view, so they get their own message, once per line.
        const size_t cut = drawnEnd(line_, 0);
        // The last colour code that no shown cell has followed yet. It points into items, which
        // stays unchanged during the walk.
        const LineMarkup* pending = nullptr;
        bool reportedCut = false;
        for (const LineMarkup& item : items) {
            // Anything that takes a cell uses the pending colour. In "~1F~2Eabc" no cell comes
            // between the codes, so ~1F is still pending when ~2E arrives and is reported; ~2E is
            // then cleared by the a.
            if (item.takesCell()) pending = nullptr;
            if (item.kind != Markup::colour) continue;
            const std::string code(line_.substr(item.at, 3));
            if (item.at >= cut) {
                if (!reportedCut)
                    add(item.at, Severity::warning,
                        "colour code " + code + " lies past the " + std::to_string(screenColumns) +
                            "th cell, where the screen cuts the line: it is read only while the view is scrolled "
                            "right");
                reportedCut = true;
                // Skipping the rest keeps a code past the cut from becoming pending, and from
                // being named as the one that overrides an earlier code.
                continue;
            }
            if (pending && !isStartingColour(*pending))
                add(pending->at, Severity::warning,
                    "colour code " + std::string(line_.substr(pending->at, 3)) + " colours nothing: " + code +
                        " follows it before anything is shown");
            pending = &item;
        }
        // A code still pending here has no cell behind it on this line. Its colour carries over to
        // the next line drawn, which is why the message says that the effect depends on the view.
        if (pending && !isStartingColour(*pending))
            add(pending->at, Severity::warning,
                "colour code " + std::string(line_.substr(pending->at, 3)) +
                    " colours nothing on its own line: it ends the visible text, so what it colours depends on "
                    "which line is drawn next (the view may start below this line)");
    }

    // A code at the very start of the document sets the colour the viewer starts in (see
    // startingColourOf), so it has a use even if nothing follows it or another code comes next.
    // Both the unused-colour and the accidental-colour checks leave it out.
    bool isStartingColour(const LineMarkup& item) const { return index_ == 0 && item.at == 0; }

    // A code written as a decimal number inside a line, that leaves what follows in a colour
    // nothing on its line turns back from, reads as a tilde before a number ("~13GB", "~10
    // minutes"). Where nothing later in the document sets the colour back, a code that begins
    // with a hex letter reads as a tilde before a name ("~ada/src", "~bEN"), and a code at a
    // line's start as a tilde before a number there ("~22 fixes").
    void checkAccidentalColours(const std::vector<LineMarkup>& items) {
        bool undone = false;  // a later code on the line returns to a plain colour
        // Walking from the right lets one flag answer, for each code, whether a plain colour
        // follows later on the line. In "a ~44red~07 b" the ~07 is met first and sets undone, so
        // ~44 is not taken for a number; without the ~07 it would be.
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (item->kind != Markup::colour) continue;
            // A code that returns to a plain colour is itself never reported as accidental, even
            // where it looks like a number.
            if (isPlainColour(item->value)) {
                undone = true;
                continue;
            }
            if (isStartingColour(*item)) continue;
            const std::string code(line_.substr(item->at, 3));
            // The first character of code is the tilde, so 1 and 2 are the hex digits. The casts
            // matter because isdigit is undefined for negative char values.
            const bool decimal = std::isdigit(uint8_t(code[1])) && std::isdigit(uint8_t(code[2]));
            // At or beyond this offset no later code in the document restores a plain colour, so
            // the colour would run on to the end. This is what makes a name such as "~ada" or a
            // code at a line's start suspicious; in the middle of a line, a code like ~1F is not
            // reported even then.
            const bool neverSetBack = item->at >= setBackBefore_;
            if (decimal && item->at > 0 && !undone)
                warnAccidental(*item, code, "a tilde before a number", "");
            else if (neverSetBack && !std::isdigit(uint8_t(code[1])))
                warnAccidental(*item, code, "a tilde before a name", " that nothing sets back");
            else if (neverSetBack && item->at == 0)
                warnAccidental(*item, code, "a tilde at the line's start", " that nothing sets back");
        }
    }

    // The advice puts one more tilde before the code, since a doubled tilde shows one: "~13" is to
    // be written "~~13". The finding carries Told::accidentalColour, so the author hears of it
    // when packing as well.
    void warnAccidental(const LineMarkup& item, const std::string& code, const char* looksLike, const char* kept) {
        add(item.at, Severity::warning,
            code + " reads as " + looksLike + ", but it is a colour code" + kept + ": it hides '" + code +
                "' and colours what follows " + colourName(item.value & 15) + " on " + colourName(item.value >> 4) +
                "; write ~" + code + " to show it, or pack with --from plain if the file has no markup",
            Told::accidentalColour);
    }

    // Plain means light grey on black or the document's own starting colour, the same two values
    // that lastSetBackEnd looks for. The two tests must agree, or a code could count as set back
    // in one and not in the other.
    bool isPlainColour(uint8_t attribute) const { return attribute == 0x07 || attribute == startingColour_; }

    void checkWidth(const std::vector<LineMarkup>& items) {
        size_t cells = 0;
        size_t firstCut = 0;
        for (const LineMarkup& item : items) {
            if (!item.takesCell()) continue;
            // Remembers where the first cell beyond the screen begins, the 81st for 80 columns.
            // Codes and markers take no cell, so a line may be longer than that in bytes and still
            // fit.
            if (++cells == size_t(screenColumns) + 1) firstCut = item.at;
        }
        if (cells > screenColumns)
            add(firstCut, Severity::warning,
                "the line is " + std::to_string(cells) +
                    " cells wide: the screen shows " + std::to_string(screenColumns) +
                    " and the rest only when scrolled right");
        // The view scrolls by bytes while the width is counted in cells, so reach is measured
        // separately: drawing is followed from the largest offset, and the first cell at or behind
        // the place where it stops can't be scrolled into view. One finding per line is enough,
        // hence the return.
        const size_t largestScroll = size_t(largestOffset);
        if (line_.size() <= largestScroll) return;
        const size_t reach = drawnEnd(line_, largestScroll);
        for (const LineMarkup& item : items) {
            if (!item.takesCell() || item.at < reach) continue;
            add(item.at, Severity::warning,
                "the view scrolls at most " + std::to_string(largestScroll) +
                    " bytes right: the line is never shown from here on (only a marker jump reaches it)",
                Told::neverShown);
            return;
        }
    }

    void checkNuls(const std::vector<LineMarkup>& items) {
        size_t count = 0;
        size_t first = 0;
        for (const LineMarkup& item : items) {
            // Only a NUL drawn as a cell counts; one that belongs to another kind of item is not
            // shown as a blank. The finding stands at the first and gives the number if there are
            // more.
            if (item.kind != Markup::cell || item.value != 0) continue;
            if (count++ == 0) first = item.at;
        }
        if (count > 0)
            add(first, Severity::warning,
                "a NUL byte, shown as a blank" +
                    (count > 1 ? " (" + std::to_string(count) + " on this line)" : std::string()));
    }

    std::vector<Finding>& findings_;
    size_t index_;
    std::string_view line_;
    uint8_t startingColour_;
    size_t setBackBefore_;
};

// The offset in text just past the last colour code that sets the colour back to 07 or to the
// starting colour; 0 when none does.
size_t lastSetBackEnd(const std::vector<TextLine>& lines, uint8_t startingColour) {
    // Each match overwrites the one before, so the value left is that of the last code in the
    // document. This relies on the lines coming in text order. The end, not the start, is
    // returned, so that the offset 0 can stand for none.
    size_t end = 0;
    for (const TextLine& line : lines)
        for (const LineMarkup& item : readAsDrawn(line.content))
            if (item.kind == Markup::colour && (item.value == 0x07 || item.value == startingColour))
                end = line.start + item.at + item.length;
    return end;
}

// Control bytes that were control characters in the input, first of each line.
void checkControls(const DecodedDocument& document, const std::vector<TextLine>& lines, std::vector<Finding>& findings) {
    // Both lists are walked forward together, so controlBytes must be in ascending order. Each
    // offset must also lie inside the content of a line, since k advances only while it does.
    size_t lineIndex = 0;
    for (size_t k = 0; k < document.controlBytes.size();) {
        const size_t offset = document.controlBytes[k];
        while (lineIndex + 1 < lines.size() && lines[lineIndex + 1].start <= offset) ++lineIndex;
        const TextLine& line = lines[lineIndex];
        // Counts the control bytes of this line and moves k past them, so the next round starts on
        // a later line. The message describes the first one; a TAB gets its own wording because
        // authors expect spaces from it.
        size_t count = 0;
        while (k < document.controlBytes.size() && document.controlBytes[k] < line.start + line.content.size()) {
            ++count;
            ++k;
        }
        const uint8_t b = uint8_t(document.text[offset]);
        std::string message = b == tab ? "a TAB is shown as the glyph " + quoteBytes("\t") + ", not as spaces"
                                       : "control byte " + hexByte(b) + " is shown as the glyph " +
                                             quoteBytes(std::string_view(&document.text[offset], 1));
        if (count > 1) message += " (" + std::to_string(count) + " control bytes on this line)";
        findings.push_back({placeOf(lineIndex, offset - line.start), Severity::warning, std::move(message)});
    }
}

// Gives one finding per marker, according to what a key press can do with it. The two cases in
// which a key works are notes; the others are warnings and so make needsAttention answer true.
void checkMarkers(std::string_view text, std::vector<Finding>& findings) {
    for (const MarkerEntry& marker : listMarkers(text)) {
        const std::string key = keyForMarker(marker.character);
        const std::string name = "marker " + quoteByte(marker.character);
        switch (marker.reach) {
        case MarkerReach::byKey:
            findings.push_back({marker.place, Severity::note, name + ", reached with " + key});
            break;
        case MarkerReach::byKeyFromTop:
            findings.push_back({marker.place, Severity::note,
                                name + ", reached with " + key +
                                    " only while the first line is at the top (searching around the end of the "
                                    "document goes on at line 2)"});
            break;
        case MarkerReach::atFirstByte:
            findings.push_back({marker.place, Severity::warning,
                                name + " is the document's first byte: " + key +
                                    " never reaches it, since the search begins after the first shown byte"});
            break;
        case MarkerReach::misread:
            findings.push_back({marker.place, Severity::warning,
                                name + " is hidden on the screen, but " + key +
                                    " never stops here: the search reads its tilde as part of the code before it"});
            break;
        case MarkerReach::noKey:
            findings.push_back({marker.place, Severity::warning,
                                name + " is reached by no key: F1-F9 jump to the markers 1-9, F10 to 0"});
            break;
        case MarkerReach::tooFarIn:
            findings.push_back({marker.place, Severity::warning,
                                name + " lies past byte " + std::to_string(largestViewOffset) +
                                    " of its line, further in than the view goes: " + key +
                                    " never stops here"});
            break;
        case MarkerReach::lineEnd:
            findings.push_back({marker.place, Severity::warning,
                                "~# at the end of the line marks nothing: the line end stands as its character, "
                                "and no key reaches it"});
            break;
        }
    }
}

// Places where a key's search stops although the screen shows no marker there.
void checkFalseStops(std::string_view text, std::vector<Finding>& findings) {
    // The reverse of a misread marker: the key's search takes bytes for a marker that the screen
    // draws as something else. The message quotes what is shown there, so the author can find the
    // spot.
    for (const FalseStop& stop : listFalseStops(text))
        findings.push_back({stop.place, Severity::warning,
                            keyForMarker(stop.character) + " stops here as at a marker " + quoteByte(stop.character) +
                                ", but the screen shows " + quoteBytes(stop.shown) +
                                " here (the tilde belongs to the code before it)"});
}

// The number of free bytes makes sense only for a document that fits. checkDocument therefore
// shows this text only when tooLargeMessage has nothing to report.
std::string sizeSummary(std::string_view text) {
    const size_t use = documentUse(text);
    const size_t lines = countLines(text);
    return plural(text.size(), "byte", "bytes") + " of text in " + plural(lines, "line", "lines") + " take " +
           std::to_string(use) + " of the " + std::to_string(documentCapacity) +
           " bytes the data space holds for text and line table: " + std::to_string(documentCapacity - use) + " free";
}

// The colour the viewer starts in: that of a code that opens the text, else light grey on black.
uint8_t startingColourOf(std::string_view text) {
    // Only the first line is handed over, so that a code cannot be read across its line end.
    // Without a line end, find gives npos and substr takes the whole text.
    const LineMarkup first = markupAt(text.substr(0, text.find("\r\n")), 0);
    return first.kind == Markup::colour ? first.value : uint8_t(0x07);
}

// One note stands for all respelled characters, placed at the first with its spelling as the
// example, so a text full of typographic quotes does not bury the other findings.
void checkTransliterations(const Transliterations& done, std::vector<Finding>& findings) {
    if (done.count == 0) return;
    findings.push_back({done.first, Severity::note,
                        plural(done.count, "character", "characters") +
                            " without a glyph in code page 437 are spelled differently: the first, " +
                            describeCharacter(done.firstCharacter) + ", becomes " + quoteBytes(done.firstSpelling) +
                            "; --strict makes them errors",
                        Told::transliterated});
}

const char* encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::cp437: return "code page 437";
    case Encoding::latin1: return "Latin-1";
    case Encoding::cp1252: return "CP1252, Latin-1 with Windows punctuation";
    default: return "UTF-8";
    }
}

// The alternatives offered depend on the reading chosen: after code page 437 they are cp1252 and
// latin1, so the note does not suggest what was already done.
std::string encodingNote(const DecodedDocument& document) {
    const std::string others = document.encoding == Encoding::cp437 ? "cp1252 or latin1" : "cp437 or latin1";
    return "not UTF-8 here, so the file is read as " + std::string(encodingName(document.encoding)) + " (" +
           document.encodingReason + "); --encoding " + others + " reads it otherwise, --encoding utf-8 makes this "
           "an error";
}

// Markdown is laid out by the renderer, so its colour codes and markers are its own: only a
// line the screen cuts (a code block, a wide table) is worth telling, without a place.
void checkRenderedWidths(const std::vector<TextLine>& lines, std::vector<Finding>& findings) {
    size_t wide = 0;
    for (const TextLine& line : lines) {
        size_t cells = 0;
        for (const LineMarkup& item : readAsDrawn(line.content)) cells += item.takesCell() ? 1 : 0;
        if (cells > size_t(screenColumns)) ++wide;
    }
    if (wide > 0)
        findings.push_back({{}, Severity::note,
                            "as rendered, " + plural(wide, "line is", "lines are") + " wider than the " +
                                std::to_string(screenColumns) + " cells the screen shows (code or tables): the rest "
                                "shows when scrolled right"});
}

// The viewer starts in the colour of a code that opens the text.
void checkStartingColour(std::string_view text, std::vector<Finding>& findings) {
    const LineMarkup first = markupAt(text.substr(0, text.find("\r\n")), 0);
    if (first.kind == Markup::colour)
        findings.push_back({{1, 1}, Severity::note,
                            "the document's starting colour is " + describeColour(first.value) +
                                " (set at start-up and by Home)"});
}

}  // namespace

// Gathers the findings in three steps: what decoding noticed, then the checks of the text, then
// the size. Rendered Markdown gets the width check alone in the second step; the other texts pass
// through all the markup checks.
std::vector<Finding> checkDocument(const DecodedDocument& document) {
    std::vector<Finding> findings;
    for (const SourceProblem& problem : document.problems)
        findings.push_back({problem.place, Severity::error, describeProblem(problem)});
    if (document.notUtf8) findings.push_back({*document.notUtf8, Severity::note, encodingNote(document), Told::encoding});
    if (document.reading && !document.reading->reason.empty())
        findings.push_back({document.reading->place, Severity::note, describeReading(*document.reading), Told::reading});
    checkTransliterations(document.transliterations, findings);
    const std::vector<TextLine> lines = textLines(document.text);
    if (document.renderedFromMarkdown) {
        checkRenderedWidths(lines, findings);
    } else {
        const uint8_t startingColour = startingColourOf(document.text);
        // Found once for the whole document, then made relative to each line. With a value of 120,
        // a line starting at 100 gets 20, so its codes before byte 20 are set back later; a line
        // starting at 130 gets 0, and none of its codes are.
        const size_t setBackEnd = lastSetBackEnd(lines, startingColour);
        for (size_t i = 0; i < lines.size(); ++i)
            LineChecker(findings, i, lines[i].content, startingColour,
                        setBackEnd > lines[i].start ? setBackEnd - lines[i].start : 0)
                .run();
        checkControls(document, lines, findings);
        checkStartingColour(document.text, findings);
        checkMarkers(document.text, findings);
        checkFalseStops(document.text, findings);
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        const auto key = [](const Finding& f) {
            return std::pair(f.place.line == 0 ? SIZE_MAX : f.place.line, f.place.column);
        };
        return key(a) < key(b);
    });
    // Added after the sort, so the size is always the last finding: an error if the document is
    // too large, otherwise a note with the room left.
    const std::optional<std::string> tooLarge = tooLargeMessage(document);
    findings.push_back({{}, tooLarge ? Severity::error : Severity::note, tooLarge.value_or(sizeSummary(document.text))});
    return findings;
}

// Shortens the findings for a normal packing run: the first of each told value is kept, in the
// order given, and the others are only counted. The counts vector runs parallel to told, so the
// two must grow together.
std::vector<Finding> findingsToldWhenPacking(const std::vector<Finding>& findings) {
    std::vector<Finding> told;
    std::vector<size_t> counts;
    for (const Finding& finding : findings) {
        if (finding.told == Told::onlyByCheck) continue;
        const auto same = std::find_if(told.begin(), told.end(), [&](const Finding& f) { return f.told == finding.told; });
        if (same != told.end()) {
            ++counts[size_t(same - told.begin())];
            continue;
        }
        told.push_back(finding);
        counts.push_back(1);
    }
    // The count includes the finding that is kept: three accidental colours give one message
    // ending in "(3 such places; --check lists each)". A single one stays as it was.
    for (size_t k = 0; k < told.size(); ++k)
        if (counts[k] > 1) told[k].message += " (" + std::to_string(counts[k]) + " such places; --check lists each)";
    return told;
}

// Sorts by the numeric order of Severity, in which errors come first, then warnings, then notes.
// The second part of the key is false for an error without a line, and false sorts before true.
// Being stable, the sort keeps the place order within each group.
std::vector<Finding> bySeverity(std::vector<Finding> findings) {
    // Among the errors, one about the whole document (its size) comes before any character's.
    const auto key = [](const Finding& f) { return std::pair(f.severity, f.severity == Severity::error && f.place.line > 0); };
    std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) { return key(a) < key(b); });
    return findings;
}

// The severity serves as the index, so the array's size and the order of the three words depend on
// the enumeration, as do the labels in formatFinding. A new severity must be added in both.
std::string findingsSummary(const std::vector<Finding>& findings) {
    size_t counts[3] = {};
    for (const Finding& f : findings) ++counts[size_t(f.severity)];
    return plural(counts[0], "error", "errors") + ", " + plural(counts[1], "warning", "warnings") + ", " +
           plural(counts[2], "note", "notes");
}

// Errors and warnings count, notes do not. With no findings the answer is false.
bool needsAttention(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity != Severity::note; });
}

// Gives the form compilers use, such as "a.txt:3:5: warning: ..."; without a place the numbers are
// left out, giving "a.txt: note: ...".
std::string formatFinding(std::string_view file, const Finding& finding) {
    static const char* const labels[] = {"error", "warning", "note"};
    std::string out(file);
    if (finding.place.line > 0)
        out += ":" + std::to_string(finding.place.line) + ":" + std::to_string(finding.place.column);
    return out + ": " + labels[size_t(finding.severity)] + ": " + finding.message;
}

}  // namespace selfdoc
