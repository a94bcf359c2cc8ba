// Lines of the viewer's markup built word by word: colours set where they change and again at
// each line's start, words wrapped at a width, each line behind the prefix of its blocks.
#include "pack/reading/styled_lines.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace selfdoc {

namespace {

constexpr uint8_t unknownColour = 0xFF;  // no code of this value is ever written

std::string colourCode(uint8_t colour) {
    char code[4];
    std::snprintf(code, sizeof code, "~%02X", unsigned(colour));
    return code;
}

}  // namespace

void StyledLines::setPrefix(std::vector<StyledText> first, std::vector<StyledText> rest) {
    firstPrefix_ = std::move(first);
    restPrefix_ = std::move(rest);
    firstLineOfPrefix_ = true;
}

// A view may start at any line in the plain colour, so a line in another colour sets it;
// one after a line that ended coloured sets the plain colour too.
void StyledLines::startLine() {
    line_.clear();
    cells_ = 0;
    hasContent_ = false;
    pendingSpace_ = false;
    lineStarted_ = true;
    colourNow_ = lastLineEnd_ == plainColour ? plainColour : unknownColour;
    for (const StyledText& part : firstLineOfPrefix_ ? firstPrefix_ : restPrefix_)
        for (const char b : part.text) putCell(uint8_t(b), part.colour);
    firstLineOfPrefix_ = false;
}

void StyledLines::putCell(uint8_t b, uint8_t colour) {
    if (colour != colourNow_) {
        line_ += colourCode(colour);
        colourNow_ = colour;
    }
    line_ += char(b);
    if (b == '~') line_ += '~';
    ++cells_;
}

void StyledLines::putWord(std::string_view word, uint8_t colour) {
    if (!lineStarted_) startLine();
    if (pendingSpace_ && hasContent_ && cells_ + 1 + word.size() > width_) {
        endLineAlways();
        startLine();
    } else if (pendingSpace_ && hasContent_) {
        putCell(' ', colour == colourNow_ ? colour : plainColour);
    }
    pendingSpace_ = false;
    line_ += pendingMarkup_;
    pendingMarkup_.clear();
    for (const char b : word) putCell(uint8_t(b), colour);
    hasContent_ = true;
}

void StyledLines::addText(std::string_view text, uint8_t colour, bool breakable) {
    if (!breakable) {
        if (!lineStarted_) startLine();
        if (pendingSpace_ && hasContent_) putCell(' ', plainColour);
        pendingSpace_ = false;
        line_ += pendingMarkup_;
        pendingMarkup_.clear();
        for (const char b : text) putCell(uint8_t(b), colour);
        hasContent_ = hasContent_ || !text.empty();
        return;
    }
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            pendingSpace_ = true;
            ++at;
            continue;
        }
        const size_t end = std::min(text.find(' ', at), text.size());
        putWord(text.substr(at, end - at), colour);
        at = end;
    }
}

void StyledLines::addMarkup(std::string_view markup) { pendingMarkup_ += markup; }

void StyledLines::endLine() {
    if (lineStarted_ && hasContent_) endLineAlways();
    if (!hasContent_) lineStarted_ = false;
}

void StyledLines::endLineAlways() {
    if (!lineStarted_) startLine();
    line_ += pendingMarkup_;
    pendingMarkup_.clear();
    while (!line_.empty() && line_.back() == ' ' && !hasContent_) line_.pop_back();
    lines_.push_back(line_);
    lastBlank_ = false;
    lastLineEnd_ = colourNow_;
    lineStarted_ = false;
    hasContent_ = false;
}

void StyledLines::addBlankLine() {
    endLine();
    lines_.emplace_back();
    lastBlank_ = true;
}

std::string StyledLines::text() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\r\n";
    return out;
}

}  // namespace selfdoc
