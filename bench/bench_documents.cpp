// The generated texts: plain prose near the size limit, and the same with dense colour markup.
#include "bench/bench_documents.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace selfdoc::bench {

namespace {

// Builds repeatable texts that fill a size budget, and finds a word that stands on one line only.
// The public builders differ just in the first line, the word writer and the line length function
// they hand to generate, which adds lines until the next would exceed the budget and then plants
// the search word. All choices come from one Sequence with a fixed seed, so adding, dropping or
// reordering a draw changes the text from that point on.
constexpr std::array<const char*, 48> words = {
    "the",     "viewer",   "shows",   "one",     "document", "page",    "line",     "screen",
    "colour",  "text",     "moves",   "down",    "and",      "up",      "by",       "twenty",
    "bytes",   "sideways", "of",      "every",   "row",      "status",  "title",    "keys",
    "find",    "again",    "mark",    "a",       "to",       "from",    "file",     "printer",
    "quiet",   "terminal", "cells",   "glyph",   "table",    "start",   "end",      "home",
    "scroll",  "offset",   "number",  "field",   "letters",  "case",    "search",   "copy",
};

// A small fixed generator, so every run packs the same texts.
class Sequence {
public:
    // Returns 0 to below - 1; below must not be 0. The state wraps modulo 2^32, and its low eight
    // bits are dropped because the low bits of such a generator repeat after short periods.
    uint32_t next(uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    uint32_t state_ = 20240601u;
};

using LineLength = size_t (*)(Sequence& random, size_t lineNumber);

size_t proseLineLength(Sequence& random, size_t lineNumber) {
    if (lineNumber % 11 == 10) return 0;                   // paragraph breaks
    if (lineNumber % 7 == 3) return 90 + random.next(80);  // wider than the screen
    return 30 + random.next(48);
}

// Aims at 12 to 47 bytes. The last word may overshoot: 46 bytes plus a space and an eight-letter
// word make 55, still inside an 80-column screen.
size_t shortLineLength(Sequence& random, size_t lineNumber) {
    if (lineNumber % 11 == 10) return 0;
    return 12 + random.next(36);
}

using WordWriter = void (*)(std::string& line, std::string_view word, Sequence& random);

void plainWord(std::string& line, std::string_view word, Sequence&) { line += word; }

void colouredWord(std::string& line, std::string_view word, Sequence& random) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const uint32_t background = random.next(8);
    uint32_t foreground = random.next(16);
    // Keeps the word visible: the background is 0 to 7, so flipping bit 8 of an equal foreground
    // gives a different colour. Background 3 with foreground 3 becomes the code ~3B.
    if (foreground == background) foreground ^= 8;
    if (random.next(9) != 0) {
        line += '~';
        line += hex[background];
        line += hex[foreground];
    }
    if (random.next(40) == 0) line += "~~";
    line += word;
}

std::string generate(size_t budget, WordWriter writeWord, std::string_view firstLine, LineLength lineLength) {
    Sequence random;
    std::string text(firstLine);
    text += '\n';
    std::vector<std::string> lines;
    size_t cost = documentCost(text);
    for (size_t n = 1;; ++n) {
        const size_t length = lineLength(random, n);
        std::string line;
        // Counts bytes, colour codes included, so a coloured line shows fewer letters than a plain
        // one of the same length.
        while (line.size() < length) {
            if (!line.empty()) line += ' ';
            writeWord(line, words[random.next(uint32_t(words.size()))], random);
        }
        // Must agree with documentCost: "abc" costs 7 here, and there 4 bytes with its LF, 1 for
        // the added CR and 2 for the line.
        const size_t lineCost = line.size() + 4;  // CR LF, and two bytes a line
        if (cost + lineCost > budget) break;
        cost += lineCost;
        lines.push_back(std::move(line));
    }
    // The planted word replaces the start of a line a little past the middle; the line keeps its length.
    std::string& target = lines[lines.size() * 3 / 5];
    const std::string planted = std::string(plantedWord) + " ";
    // The min keeps the start inside the line, since substr throws when it lies past the end.
    target = planted + target.substr(std::min(target.size(), planted.size()));
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// For "ab\n\ncd\r\n" this gives 8 bytes, 2 for the bare line feeds and 6 for three lines: 16. A
// last piece without LF counts its bytes but not as a line.
size_t documentCost(std::string_view lfText) {
    // A line that ends in LF alone gains a CR when packed; one that ends in CR LF is counted as it is.
    size_t lines = 0, bareLineFeeds = 0;
    for (size_t i = 0; i < lfText.size(); ++i) {
        if (lfText[i] != '\n') continue;
        ++lines;
        if (i == 0 || lfText[i - 1] != '\r') ++bareLineFeeds;
    }
    return lfText.size() + bareLineFeeds + 2 * lines;
}

std::string plainDocument(size_t budget) {
    return generate(budget, plainWord, "A generated plain document: words, long lines and paragraph breaks.",
                    proseLineLength);
}

std::string shortLineDocument(size_t budget) {
    return generate(budget, plainWord, "A generated plain document of short lines.", shortLineLength);
}

std::string colourDocument(size_t budget) {
    return generate(budget, colouredWord, "~1FA generated document with a colour code before nearly every word.",
                    proseLineLength);
}

std::string uniqueSearchWord(std::string_view text, size_t skipLines) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        // Without a further LF, find returns npos and the min turns it into the end of the text,
        // which also ends the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> folded;
    for (std::string_view line : lines) folded.push_back(lowered(line));
    const auto linesHolding = [&](const std::string& word) {
        return std::count_if(folded.begin(), folded.end(),
                             [&](const std::string& l) { return l.find(word) != std::string::npos; });
    };
    // Candidates start past the skipped lines, but linesHolding searches all of them, so a word
    // that also stands near the top is refused. So is one inside a longer word on another line.
    // Twice on the same line still counts as one.
    for (size_t i = skipLines; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        for (size_t w = 0; w < line.size();) {
            size_t e = w;
            while (e < line.size() && std::isalpha(static_cast<unsigned char>(line[e]))) ++e;
            const std::string_view word = line.substr(w, e - w);
            // The cheap length test comes first, so short words cost no scan of the whole text.
            // The word is returned in its own letter case.
            if (word.size() >= 8 && linesHolding(lowered(word)) == 1) return std::string(word);
            w = e + 1;
        }
    }
    return {};
}

}  // namespace selfdoc::bench
