// Lines of the viewer's markup built word by word: colours set where they change and again at
// each line's start, words wrapped at a width, each line behind the prefix of its blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

inline constexpr uint8_t plainColour = 0x07;

// Code page 437 text that takes one cell a byte, in one colour.
struct StyledText {
    std::string text;
    uint8_t colour = plainColour;
};

class StyledLines {
public:
    explicit StyledLines(size_t width) : width_(width) {}

    // What the next lines begin with: `first` for the next one, `rest` for those after it.
    void setPrefix(std::vector<StyledText> first, std::vector<StyledText> rest);

    // Words, wrapped where a space falls past the width; `breakable` false keeps spaces as they are.
    void addText(std::string_view text, uint8_t colour, bool breakable = true);
    // Markup that takes no cell (a marker), put before the next cell.
    void addMarkup(std::string_view markup);
    // Ends the line being built, if it has anything past its prefix.
    void endLine();
    // Ends the line being built even when it holds only its prefix.
    void endLineAlways();
    void addBlankLine();
    bool lastLineBlank() const { return lines_.empty() || lastBlank_; }

    // The lines, each ended by CR LF.
    std::string text() const;
    size_t lineCount() const { return lines_.size(); }

private:
    void startLine();
    void putCell(uint8_t b, uint8_t colour);
    void putWord(std::string_view word, uint8_t colour);

    size_t width_;
    std::vector<std::string> lines_;
    std::vector<StyledText> firstPrefix_, restPrefix_;
    bool firstLineOfPrefix_ = true;
    std::string line_;
    bool lineStarted_ = false;
    bool hasContent_ = false;  // a cell past the prefix
    bool pendingSpace_ = false;
    size_t cells_ = 0;
    uint8_t colourNow_ = plainColour;
    uint8_t lastLineEnd_ = plainColour;  // the colour the last line ended in
    std::string pendingMarkup_;
    bool lastBlank_ = false;
};

}  // namespace selfdoc
