// Markdown as the viewer's markup: each construct's colours, bullets, rules, wrapping and bookmarks.
#include <gtest/gtest.h>

#include <string>

#include "pack/image/document_packer.h"
#include "pack/reading/markdown_renderer.h"

namespace selfdoc {
namespace {

// Feeds Markdown to renderMarkdown and compares the exact markup that comes back, byte for byte,
// down to colour codes and line ends. An error is turned into text here, so it shows up in the
// failed comparison and the other cases still run. Small cases cover one construct each, longer
// ones cover wrapping and bookmarks, and the last test goes through packDocument, since the size
// limit applies there to the rendered text and not to the Markdown.
std::string rendered(const std::string& markdown) {
    const Result<std::string> text = renderMarkdown(markdown);
    return text ? *text : "error: " + text.error().message;
}

TEST(MarkdownRender, EachConstructBecomesMarkup) {
    struct Case {
        const char* what;
        std::string markdown;
        std::string text;
    };
    // In the expected text ~ and two hex digits set a colour, ~07 goes back to the normal one, and
    // ~~ is a tilde to be shown. The last span of a line ends without ~07, as in ~0Ac d, where
    // nothing follows it. Bytes from 0x80 up are code page 437 drawing characters. In the table, a
    // column is as wide as its longest cell plus a space on either side: xyz gives 3 + 2 = 5 line
    // characters.
    const Case cases[] = {
        {"a paragraph's soft breaks join its words", "one\ntwo\n", "one two\r\n"},
        {"tildes are text", "about ~10 minutes, ~/bin\n", "about ~~10 minutes, ~~/bin\r\n"},
        {"emphasis, strong, inline code", "*a* **b** `c d`\n", "~03a~07 ~0Fb~07 ~0Ac d\r\n"},
        {"a link, then its address", "[site](http://x.org) on\n", "site ~09<http://x.org>~07 on\r\n"},
        {"an autolink once", "<http://x.org>\n", "http://x.org\r\n"},
        {"an image in running text by its text and address", "a ![logo](l.png) b\n", "a logo ~09<l.png>~07 b\r\n"},
        {"images alone in a paragraph as one line of their texts",
         "[![Build](b.svg)](ci) [![License: MIT](m.svg)](L)\n![npm](n.svg)\n",
         "~09Build \xFA License: MIT \xFA npm\r\n"},
        {"badges without alt text show nothing", "[![](b.svg)](ci) ![](m.svg)\n\nnext\n", "next\r\n"},
        {"a paragraph that is more than images shows them as images", "![a](a.png) and text\n",
         "a ~09<a.png>~07 and text\r\n"},
        {"a bulleted and a nested list", "- a\n  - b\n- c\n", "  \x07 a\r\n      \xF9 b\r\n  \x07 c\r\n"},
        {"an ordered list from its start", "3. a\n4. b\n", "  3. a\r\n  4. b\r\n"},
        {"a task list", "- [x] done\n- [ ] not\n", "  \x07 [x] done\r\n  \x07 [ ] not\r\n"},
        {"a quote behind a bar", "> q\n", "~08\xB3 ~07q\r\n"},
        {"a code block verbatim, tildes shown", "```\n  a  ~1F\n```\n", "  ~0A  a  ~~1F\r\n"},
        {"a thematic break", "---\n", "~08" + std::string(78, '\xC4') + "\r\n"},
        {"inline HTML: tags dropped, text kept", "<b>x</b> &amp; &copy;<br>y\n", "x & (c)\r\ny\r\n"},
        {"an HTML block as the text it shows, an image as its alt text",
         "<p align=\"center\">\n  <img src=\"l.png\" alt=\"Gizmo logo\" width=\"9\">\n</p>\n\n<h1>Gizmo</h1>\n",
         "Gizmo logo\r\n\r\nGizmo\r\n"},
        {"an HTML block of tags alone shows nothing", "<div>\n<!-- a comment -->\n</div>\n\ntext\n", "text\r\n"},
        {"inline tags part no words", "<p>a<b>b</b>c <img alt='d'></p>\n", "abc d\r\n"},
        {"a lower heading, no bookmark", "### h\n", "~0Dh\r\n"},
        {"a table between rules, aligned", "| a | b |\n|:---|---:|\n| xyz | 1 |\n",
         "\xDA\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF\r\n\xB3 a   \xB3 b \xB3\r\n"
         "\xC3\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4\r\n\xB3 xyz \xB3 1 \xB3\r\n"
         "\xC0\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(rendered(c.markdown), c.text) << c.what;
}

TEST(MarkdownRender, ParagraphsWrapAtSeventyEightColumns) {
    // Twenty words make 100 columns, enough to force one wrap.
    std::string words;
    for (int k = 0; k < 20; ++k) words += "word ";
    const std::string text = rendered(words + "\n\n> " + words + "\n");
    // 15 words and their spaces take 74 cells, a 16th would end at 79.
    const std::string line = "word word word word word word word word word word word word word word word";
    // The two extra characters are the line end, so this also shows that no space is left after
    // the last word.
    EXPECT_EQ(text.substr(0, line.size() + 2), line + "\r\n");
    // The bar and its space take 2 of the 78 columns. The 15 words still fit in the other 76, and
    // the bar is repeated on the wrapped line.
    EXPECT_NE(text.find("~08\xB3 ~07" + line.substr(0, 74) + "\r\n~08\xB3 ~07word"), std::string::npos) << text;
}

TEST(MarkdownRender, FirstTenTopHeadingsAreBookmarksNamedInTheContents) {
    std::string markdown = "# Top\n";
    // With Top this makes 12 headings, two more than there are bookmarks.
    for (int k = 1; k <= 11; ++k) markdown += "## Section " + std::to_string(k) + "\n";
    const std::string text = rendered(markdown);
    // The contents end at the first blank line. Top takes F1, so Section 9 is the tenth heading
    // and gets F10.
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n")),
              "Contents (the keys jump to the headings)\r\n~0B  F1  ~07Top\r\n~0B  F2  ~07Section 1\r\n"
              "~0B  F3  ~07Section 2\r\n~0B  F4  ~07Section 3\r\n~0B  F5  ~07Section 4\r\n~0B  F6  ~07Section 5\r\n"
              "~0B  F7  ~07Section 6\r\n~0B  F8  ~07Section 7\r\n~0B  F9  ~07Section 8\r\n~0B  F10 ~07Section 9");
    EXPECT_NE(text.find("~#1~0ETop\r\n"), std::string::npos);
    // The tenth bookmark is written with the digit 0, which keeps the marker to one digit.
    EXPECT_NE(text.find("~#0~0BSection 9\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n~0BSection 10\r\n"), std::string::npos);  // no marker past ten
}

TEST(MarkdownRender, ARenderingPastTheLimitSaysByHowMuch) {
    DecodeSettings markdown;
    markdown.format = InputFormat::markdown;
    std::string items;
    // Each item grows from 4 bytes to 7: two spaces, bullet, space, a and the line end. The line
    // table takes two bytes for each of 7001 entries, 14002. Together 49000 + 14002 = 63002, which
    // is 783 above 62219.
    for (int k = 0; k < 7000; ++k) items += "- a\n";  // 28000 bytes that render to 49000 and 7000 lines
    const Result<std::vector<uint8_t>> space = packDocument(items, "", markdown);
    ASSERT_FALSE(space);
    // A search that may only match at position 0 tests for a prefix, so the wording after the
    // semicolon is left open.
    EXPECT_EQ(space.error().message.rfind(
                  "the document is too large: 28000 bytes of Markdown render as 49000 bytes of text, and its 7000 lines "
              "take a line table of 14002 bytes: 63002 bytes where the data space holds 62219 for text and line table, "
              "783 too many;", 0),
              0u)
        << space.error().message;
}

}  // namespace
}  // namespace selfdoc
