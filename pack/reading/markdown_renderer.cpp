// Markdown, read by md4c, as the viewer's own markup: coloured headings with bookmarks and a
// contents list, wrapped paragraphs, lists, quotes, code, links and tables in code page 437.
#include "pack/reading/markdown_renderer.h"

#include <md4c.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "pack/reading/html_text.h"
#include "pack/reading/styled_lines.h"
#include "pack/reading/text_table.h"
#include "pack/reading/transliteration.h"
#include "pack/reading/utf8_transcoder.h"

namespace selfdoc {

namespace {

// Ten headings at most get a bookmark: markerFor gives '1' for n = 0, '9' for n = 8 and '0' for n
// = 9.
constexpr size_t bookmarkCount = 10;
// Lists nested deeper than three levels keep the last of these; see startItem.
constexpr char bullets[] = {'\x07', '\xF9', '-'};  // by list depth
constexpr char quoteBar = '\xB3', ruleByte = '\xC4';

// The marker character of the n-th bookmark (from 0): 1-9, then 0 for F10.
char markerFor(size_t n) { return n + 1 < bookmarkCount ? char('1' + n) : '0'; }

// An entity's character in code page 437: its glyph, its ASCII spelling, or '?'.
std::string entityText(std::string_view entity) {
    struct Named {
        std::string_view name;
        char32_t character;
    };
    static constexpr Named named[] = {{"&amp;", U'&'},       {"&lt;", U'<'},        {"&gt;", U'>'},
                                      {"&quot;", U'"'},      {"&apos;", U'\''},     {"&nbsp;", U' '},
                                      {"&copy;", U'\u00A9'}, {"&mdash;", U'\u2014'}, {"&ndash;", U'\u2013'},
                                      {"&hellip;", U'\u2026'}, {"&euro;", U'\u20AC'}, {"&trade;", U'\u2122'}};
    std::optional<char32_t> c;
    for (const Named& n : named)
        if (entity == n.name) c = n.character;
    // For "&#65;" the digits are the 2 characters from offset 2, for "&#x41;" the 2 from offset 3;
    // both give 'A'.
    if (!c && entity.size() > 3 && entity[1] == '#') {
        const bool hex = entity[2] == 'x' || entity[2] == 'X';
        const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
        // Checking the digits and allowing six at most keeps std::stoul from throwing on an empty,
        // malformed or overlong number.
        if (!digits.empty() && digits.size() <= 6 &&
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos)
            c = char32_t(std::stoul(digits, nullptr, hex ? 16 : 10));
    }
    // A name that is not in the table is shown as it was written, ampersand and semicolon
    // included.
    if (!c) return std::string(entity);
    // Glyphs on bytes below 20h are not used; such a character falls through to its spelling or
    // '?'.
    if (const std::optional<uint8_t> b = cp437ByteFor(*c); b && *b >= 0x20) return std::string(1, char(*b));
    if (const std::optional<std::string> spelling = spellingFor(*c)) return *spelling;
    return "?";
}

// The prefix of a quote or a list item: what its first line begins with, and the rest.
struct Container {
    // `first` carries the bullet or number and `rest` has blanks of the same width, or a quote's
    // bar again. firstUsed says that the bullet has been drawn, so later lines take `rest`.
    std::vector<StyledText> first, rest;
    bool firstUsed = false;
};

// A paragraph that so far holds only images (a row of badges): their alt texts and addresses.
struct BadgeRow {
    struct Badge {
        std::string alt, source;
    };
    std::vector<Badge> badges;
    bool inImage = false;
};

// One for each open list, innermost last. `next` is the number the next item gets, and is read for
// ordered lists only.
struct ListState {
    bool ordered;
    unsigned next;
};

// Takes md4c's events in document order and writes styled lines into body_. Nesting is kept on
// stacks: containers_ for line prefixes, lists_ for numbering, colours_ for the current colour and
// links_ for addresses. Some text is held back until its block ends: table cells, HTML blocks, and
// paragraphs that so far have only images. result() is meant for after the last event.
class Renderer {
public:
    Renderer() : body_(markdownWidth) {}

    // These five handlers return 0 throughout, which tells md4c to go on; any other value would
    // stop the parse.
    int enterBlock(MD_BLOCKTYPE type, void* detail);
    int leaveBlock(MD_BLOCKTYPE type, void* detail);
    int enterSpan(MD_SPANTYPE type, void* detail);
    int leaveSpan(MD_SPANTYPE type, void* detail);
    int text(MD_TEXTTYPE type, std::string_view text);

    std::string result() const;

private:
    uint8_t colour() const { return colours_.back(); }
    void separate() {
        body_.endLine();
        if (!body_.lastLineBlank()) body_.addBlankLine();
    }
    // Prefixes already drawn are marked before the new container joins. Otherwise a quote opened
    // after an item's first line would repeat the item's bullet, or the new container's own first
    // prefix would be marked as used before it was drawn.
    void pushContainer(std::vector<StyledText> first, std::vector<StyledText> rest) {
        markUsedPrefixes();
        containers_.push_back({std::move(first), std::move(rest)});
        applyPrefix();
    }
    // The line is ended while the container is still there, so the container's last line belongs
    // to it. Then the outer containers are marked and the prefix is built again without it.
    void popContainer() {
        body_.endLine();
        containers_.pop_back();
        markUsedPrefixes();
        applyPrefix();
    }
    // If the line count has not moved since applyPrefix, no first prefix counts as drawn. So an
    // item that opens directly with another list keeps both bullets for the same line.
    void markUsedPrefixes() {
        if (body_.lineCount() == linesAtPrefix_) return;
        for (Container& c : containers_) c.firstUsed = true;
    }
    // Joins the prefixes from the outermost container inwards. Take a quote opened in the second
    // paragraph of item "1.": the item is used and gives five blanks, the quote is not and gives
    // its bar, so the next line starts with the blanks and then the bar.
    void applyPrefix() {
        std::vector<StyledText> first, rest;
        for (const Container& c : containers_) {
            const std::vector<StyledText>& lead = c.firstUsed ? c.rest : c.first;
            first.insert(first.end(), lead.begin(), lead.end());
            rest.insert(rest.end(), c.rest.begin(), c.rest.end());
        }
        body_.setPrefix(std::move(first), std::move(rest));
        linesAtPrefix_ = body_.lineCount();
    }
    void startItem(const MD_BLOCK_LI_DETAIL& detail);
    void addInline(std::string_view text);
    void addVerbatim(std::string_view text, uint8_t colour);

    StyledLines body_;
    std::vector<Container> containers_;
    size_t linesAtPrefix_ = 0;
    std::vector<ListState> lists_;
    // The bottom entry is the plain colour and must stay, since colour() reads back() without a
    // check. Both places that pop test for more than one entry first.
    std::vector<uint8_t> colours_{plainColour};
    std::optional<uint8_t> verbatim_;  // in a code or HTML block: its colour
    bool inHeading_ = false;
    std::string heading_;
    // Marker and text of each bookmarked heading. Its size is also the number of the next
    // bookmark.
    std::vector<std::pair<char, std::string>> contents_;
    // Set from the start of a table to its end; meanwhile inline text goes to cell_ and not to
    // body_.
    std::optional<TextTable> table_;
    std::string cell_;
    // Addresses of the open links and images, innermost last; a link around an image has two
    // entries here.
    std::vector<std::string> links_;
    std::string linkText_;  // what the innermost link shows
    std::optional<std::string> htmlBlock_;  // in an HTML block: its source so far
    std::optional<BadgeRow> badgeRow_;       // in a paragraph of images only
    void addHtmlTag(std::string_view tag);
    bool keepForBadgeRow(MD_TEXTTYPE type, std::string_view text);
    void showBadgesAsWritten();
    void showBadgeRow();
};

// Images alone in a paragraph (badges, a logo) show as one line of their alt texts, without
// their addresses, cut to the width.
void Renderer::showBadgeRow() {
    std::string line;
    for (const BadgeRow::Badge& badge : badgeRow_->badges) {
        if (badge.alt.empty()) continue;
        // The longer line is measured before it is accepted, so an alt text appears whole or not
        // at all, and the first one that does not fit ends the row. Bytes can be counted as cells
        // because code page 437 has one byte for each character.
        const std::string next = line.empty() ? badge.alt : line + " \xFA " + badge.alt;
        if (next.size() > markdownWidth - 2 * containers_.size()) break;
        line = next;
    }
    badgeRow_.reset();
    // With no alt text in any of the images, the paragraph shows nothing.
    if (line.empty()) return;
    body_.addText(line, markdownLink, false);
    body_.endLine();
}

// The paragraph turned out to hold more than images: they show as any image does.
void Renderer::showBadgesAsWritten() {
    const std::vector<BadgeRow::Badge> badges = std::move(badgeRow_->badges);
    // With the row gone, the rest of the paragraph goes straight to body_, and later images in it
    // get their addresses from leaveSpan. For an ordinary paragraph the list is empty, and this
    // reset is all that happens.
    badgeRow_.reset();
    for (const BadgeRow::Badge& badge : badges) {
        addInline(badge.alt);
        body_.addText(" ", colour());
        body_.addText("<" + badge.source + ">", markdownLink);
        body_.addText(" ", colour());
    }
}

// While a paragraph holds only images, their text is kept aside; true when `text` was.
bool Renderer::keepForBadgeRow(MD_TEXTTYPE type, std::string_view text) {
    if (!badgeRow_) return false;
    // Text that arrives inside an image span is its alt text. It may come in several pieces,
    // entities among them, so each piece is appended.
    if (badgeRow_->inImage && !badgeRow_->badges.empty()) {
        badgeRow_->badges.back().alt += type == MD_TEXT_ENTITY ? entityText(text) : std::string(text);
        return true;
    }
    // Spaces and soft line breaks between images are swallowed, as showBadgeRow puts in its own
    // separators. A hard break, or anything else that is not blank, ends the row, and the caller
    // then shows that text as usual.
    const bool blank = type == MD_TEXT_SOFTBR || text.find_first_not_of(" \t") == std::string_view::npos;
    if (blank && type != MD_TEXT_BR) return true;
    showBadgesAsWritten();
    return false;
}

// An inline tag shows what a reader sees of it: an image its alt text, <br> a line break.
void Renderer::addHtmlTag(std::string_view tag) {
    if (isLineBreakTag(tag)) {
        // A table cell is laid out as a single line, so a break inside it can only be a space.
        if (table_) cell_ += ' ';
        else body_.endLineAlways();
        return;
    }
    // Other tags give nothing here. The text between an opening and a closing tag arrives in
    // events of its own and is not lost.
    if (const std::string shown = textOfTag(tag); !shown.empty()) addInline(shown);
}

void Renderer::startItem(const MD_BLOCK_LI_DETAIL& detail) {
    // A list must be open. Using next++ gives the items of a list that starts at 9 the numbers 9,
    // 10 and so on.
    ListState& list = lists_.back();
    // Depth 1 takes bullets[0], depth 2 bullets[1], and depth 3 or more bullets[2].
    std::string mark = list.ordered ? std::to_string(list.next++) + "." : std::string(1, bullets[std::min<size_t>(lists_.size(), 3) - 1]);
    if (detail.is_task) mark += detail.task_mark == ' ' ? " [ ]" : " [x]";
    const std::string lead = "  " + mark + " ";
    // Later lines are indented by the width of this very mark, so wrapped text lines up under the
    // item's text: 5 cells for "  9. ", 6 for "  10. ".
    pushContainer({{lead, plainColour}}, {{std::string(lead.size(), ' '), plainColour}});
}

// The one way in for running text, which may be needed in up to three places: the contents list,
// the comparison with a link's address, and the cell or the body. The copies for heading_ and
// linkText_ come before the return for tables, so a link in a cell can still be recognised as
// showing its own address.
void Renderer::addInline(std::string_view raw) {
    // Raw HTML keeps the line ends it spans; in running text they are spaces.
    std::string spaced(raw);
    std::replace_if(spaced.begin(), spaced.end(), [](char b) { return b == '\r' || b == '\n'; }, ' ');
    const std::string_view text = spaced;
    if (inHeading_) heading_ += text;
    if (!links_.empty()) linkText_ += text;
    if (table_) {
        cell_ += text;
        return;
    }
    body_.addText(text, colour());
}

// A piece need not end with a line end. "a\nb" writes "a", ends the line, writes "b" and leaves
// that line open for the next piece to continue.
void Renderer::addVerbatim(std::string_view text, uint8_t colour) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // The CR of a CR LF is dropped, as the LF alone ends the line here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) body_.addText(line, colour, false);
        // Ends a line even when nothing was added to it, so that blank lines in code are kept.
        if (end < text.size()) body_.endLineAlways();
        at = end + 1;
    }
}

// `detail` points to a different md4c struct for each block type, so each cast must match its case
// label.
int Renderer::enterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
    case MD_BLOCK_DOC: break;
    case MD_BLOCK_QUOTE:
        separate();
        // The bar is in both prefixes, so every line of the quote shows it.
        pushContainer({{std::string(1, quoteBar) + " ", markdownRule}}, {{std::string(1, quoteBar) + " ", markdownRule}});
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        body_.endLine();
        // Only an outermost list is set off by a blank line; a nested one follows its item's text
        // directly.
        if (lists_.empty()) separate();
        lists_.push_back({type == MD_BLOCK_OL, type == MD_BLOCK_OL ? static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start : 1});
        break;
    case MD_BLOCK_LI:
        body_.endLine();
        startItem(*static_cast<MD_BLOCK_LI_DETAIL*>(detail));
        break;
    case MD_BLOCK_HR:
        separate();
        body_.addText(std::string(markdownWidth - 2 * containers_.size(), ruleByte), markdownRule, false);
        body_.endLineAlways();
        break;
    case MD_BLOCK_H: {
        separate();
        const unsigned level = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        // Pushed here and popped in leaveBlock, so emphasis within the heading returns to the
        // heading's colour. The clamp keeps the table index within 0 to 5.
        colours_.push_back(markdownHeadingColours[std::clamp(level, 1u, 6u) - 1]);
        // Headings of levels 1 and 2 are bookmarked until the ten markers are used up. Later ones
        // are still coloured, but have neither a marker nor a line in the contents.
        inHeading_ = level <= 2 && contents_.size() < bookmarkCount;
        heading_.clear();
        // contents_ grows only when the heading ends, so leaveBlock works out the same marker as
        // this one.
        if (inHeading_) body_.addMarkup(std::string("~#") + markerFor(contents_.size()));
        break;
    }
    case MD_BLOCK_CODE:
        separate();
        // While this is set, text() passes everything to addVerbatim, so code is not treated as
        // running text.
        verbatim_ = markdownCode;
        pushContainer({{"  ", plainColour}}, {{"  ", plainColour}});
        break;
    // The source is gathered and handled only at the end of the block, because a tag or comment
    // may span several pieces of text.
    case MD_BLOCK_HTML: htmlBlock_.emplace(); break;
    case MD_BLOCK_P:
        if (lists_.empty() || !body_.lastLineBlank()) separate();
        // Each paragraph starts out as a possible row of images; the first text outside an image
        // that is not blank ends that.
        if (!table_) badgeRow_.emplace();
        break;
    case MD_BLOCK_TABLE:
        separate();
        table_.emplace();
        break;
    case MD_BLOCK_TR:
        if (table_) table_->rows.emplace_back();
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: {
        cell_.clear();
        if (!table_ || table_->rows.empty()) break;
        const MD_ALIGN align = static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align;
        // Alignments are taken from the first row alone, which gives one entry for each column.
        if (table_->rows.size() == 1)
            table_->aligns.push_back(align == MD_ALIGN_RIGHT    ? CellAlign::right
                                     : align == MD_ALIGN_CENTER ? CellAlign::centre
                                                                : CellAlign::left);
        break;
    }
    case MD_BLOCK_THEAD:
    case MD_BLOCK_TBODY: break;
    }
    return 0;
}

int Renderer::leaveBlock(MD_BLOCKTYPE type, void*) {
    switch (type) {
    case MD_BLOCK_QUOTE:
    case MD_BLOCK_LI: popContainer(); break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        body_.endLine();
        lists_.pop_back();
        break;
    case MD_BLOCK_H:
        body_.endLine();
        // The test leaves the base colour in place even if a span within the heading was closed
        // once too often.
        if (colours_.size() > 1) colours_.pop_back();
        // By now addInline has gathered the heading's whole text, without the addresses of its
        // links.
        if (inHeading_) contents_.emplace_back(markerFor(contents_.size()), heading_);
        inHeading_ = false;
        break;
    case MD_BLOCK_CODE:
        verbatim_.reset();
        popContainer();
        break;
    case MD_BLOCK_HTML: {
        // Tags dropped, their text a paragraph of its own; a block of tags alone shows nothing.
        const std::string shown = textOfHtml(htmlBlock_.value_or(""));
        htmlBlock_.reset();
        if (shown.empty()) break;
        separate();
        addInline(shown);
        body_.endLine();
        break;
    }
    case MD_BLOCK_P:
        // If the row is still set here, nothing but images and blanks came, so they are shown as
        // one line.
        if (badgeRow_ && !badgeRow_->badges.empty()) showBadgeRow();
        badgeRow_.reset();
        body_.endLine();
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
        // The cell's text is complete only now; the next TH or TD clears cell_ for its own.
        if (table_ && !table_->rows.empty()) table_->rows.back().push_back(cell_);
        break;
    case MD_BLOCK_TABLE:
        if (!table_) break;
        // The table is drawn only once it is complete, since the layout works on all rows
        // together.
        for (const std::string& line : layOutTable(*table_)) {
            body_.addText(line, plainColour, false);
            body_.endLineAlways();
        }
        table_.reset();
        break;
    default: body_.endLine(); break;
    }
    return 0;
}

// Each case pushes exactly one colour, even if it is the current one again, because leaveSpan pops
// one whatever the type.
int Renderer::enterSpan(MD_SPANTYPE type, void* detail) {
    switch (type) {
    case MD_SPAN_EM: colours_.push_back(markdownEmphasis); break;
    case MD_SPAN_STRONG: colours_.push_back(markdownStrong); break;
    case MD_SPAN_CODE: colours_.push_back(markdownCode); break;
    case MD_SPAN_A: {
        const MD_ATTRIBUTE& href = static_cast<MD_SPAN_A_DETAIL*>(detail)->href;
        // The address is copied into a string of its own, because it is needed again when the span
        // closes.
        links_.emplace_back(href.text, href.size);
        linkText_.clear();
        colours_.push_back(colour());
        break;
    }
    case MD_SPAN_IMG: {
        const MD_ATTRIBUTE& src = static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src;
        links_.emplace_back(src.text, src.size);
        colours_.push_back(colour());
        if (badgeRow_) {
            // Takes the address now; the alt text follows through text() while inImage is set.
            badgeRow_->badges.push_back({"", links_.back()});
            badgeRow_->inImage = true;
        }
        break;
    }
    default: colours_.push_back(colour()); break;
    }
    return 0;
}

int Renderer::leaveSpan(MD_SPANTYPE type, void*) {
    // md4c may close a span it never opened (seen with runs of control bytes): the base
    // colour and the links stay as they are.
    if (colours_.size() > 1) colours_.pop_back();
    if ((type != MD_SPAN_A && type != MD_SPAN_IMG) || links_.empty()) return 0;
    const std::string target = links_.back();
    links_.pop_back();
    // No address is written while the paragraph may still be a row of images. If it turns out not
    // to be one, showBadgesAsWritten adds those of the images.
    if (badgeRow_) {
        if (type == MD_SPAN_IMG) badgeRow_->inImage = false;
        return 0;
    }
    // An autolink shows its address already.
    if (target == linkText_ || target == "mailto:" + linkText_) return 0;
    // In a cell the address becomes part of the cell's text, so it counts in the layout. In a
    // bookmarked heading it is left out, which keeps the heading short.
    if (table_) {
        cell_ += " <" + target + ">";
    } else if (!inHeading_) {
        body_.addText(" ", colour());
        body_.addText("<" + target + ">", markdownLink);
    }
    return 0;
}

int Renderer::text(MD_TEXTTYPE type, std::string_view text) {
    // The order of these checks matters: code and HTML blocks take their text raw, and a row of
    // images must see a piece before it is written anywhere.
    if (verbatim_) {
        addVerbatim(text, *verbatim_);
        return 0;
    }
    if (htmlBlock_) {
        *htmlBlock_ += text;
        return 0;
    }
    // When this returns false, any images held back have been written already, so this text comes
    // after them in the right order.
    if (keepForBadgeRow(type, text)) return 0;
    switch (type) {
    case MD_TEXT_HTML: addHtmlTag(text); break;
    case MD_TEXT_NULLCHAR: addInline("?"); break;
    case MD_TEXT_BR:
        if (table_) cell_ += ' ';
        else body_.endLineAlways();
        break;
    case MD_TEXT_SOFTBR: addInline(" "); break;
    case MD_TEXT_ENTITY: addInline(entityText(text)); break;
    default: addInline(text); break;
    }
    return 0;
}

std::string Renderer::result() const {
    // Without bookmarked headings there is nothing to list, and the body stands alone.
    if (contents_.empty()) return body_.text();
    StyledLines contents(markdownWidth);
    contents.addText("Contents (the keys jump to the headings)", plainColour);
    contents.endLine();
    for (const auto& [marker, heading] : contents_) {
        // "F10" gets one space after it and the others two, so both "  F1  " and "  F10 " are 6
        // cells wide and the headings line up.
        contents.addText(std::string("  F") + (marker == '0' ? "10" : std::string(1, marker)) + (marker == '0' ? " " : "  "),
                         markdownHeadingColours[1], false);
        contents.addText(heading, plainColour);
        contents.endLine();
    }
    contents.addBlankLine();
    // The contents can be built only after the parse, when the headings are known, though they
    // come first in the text.
    return contents.text() + body_.text();
}

// Turns md4c's user pointer back into the Renderer; it must be the pointer that was given to
// md_parse.
template <typename Call>
int call(void* renderer, Call&& what) {
    return what(*static_cast<Renderer*>(renderer));
}

}  // namespace

Result<std::string> renderMarkdown(std::string_view markdown) {
    // Zeroed, so that the members not set below are null or 0.
    MD_PARSER parser{};
    parser.flags = MD_FLAG_TABLES | MD_FLAG_TASKLISTS | MD_FLAG_PERMISSIVEAUTOLINKS;
    // These lambdas capture nothing, which lets them convert to the plain function pointers md4c
    // takes; the renderer reaches them through `r`.
    parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* r) { return call(r, [&](Renderer& x) { return x.enterBlock(t, d); }); };
    parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* r) { return call(r, [&](Renderer& x) { return x.leaveBlock(t, d); }); };
    parser.enter_span = [](MD_SPANTYPE t, void* d, void* r) { return call(r, [&](Renderer& x) { return x.enterSpan(t, d); }); };
    parser.leave_span = [](MD_SPANTYPE t, void* d, void* r) { return call(r, [&](Renderer& x) { return x.leaveSpan(t, d); }); };
    parser.text = [](MD_TEXTTYPE t, const MD_CHAR* s, MD_SIZE n, void* r) {
        return call(r, [&](Renderer& x) { return x.text(t, std::string_view(s, n)); });
    };
    Renderer renderer;
    // md_parse makes all its calls before it returns, so a local renderer lives long enough. As
    // the handlers return 0, a result other than 0 comes from md4c itself, and the partly rendered
    // text is dropped.
    if (md_parse(markdown.data(), MD_SIZE(markdown.size()), &parser, &renderer) != 0)
        return PackError("the Markdown could not be read (md4c gave up)");
    return renderer.result();
}

}  // namespace selfdoc
