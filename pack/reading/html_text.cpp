// Raw HTML in Markdown as a reader sees it: tags dropped, their text kept, an image as its
// alt text.
#include "pack/reading/html_text.h"

#include <cctype>

namespace selfdoc {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(uint8_t(c)));
    return out;
}

// The tag's name, lower case: "img" for "<img src=...>", "/p" for "</p>".
std::string tagName(std::string_view tag) {
    // Index 0 is taken to be the '<', so the tag must not be empty: substr(1) throws on an empty
    // view. A lone "<" gives an empty name, as does "<!DOCTYPE", because '!' is no letter or
    // digit. "<br/>" stops at the slash and gives "br".
    size_t end = 1;
    if (end < tag.size() && tag[end] == '/') ++end;
    while (end < tag.size() && std::isalnum(uint8_t(tag[end]))) ++end;
    return lowered(tag.substr(1, end - 1));
}

// The value of attribute `name` in a tag, quoted or not.
std::string attribute(std::string_view tag, std::string_view name) {
    // Only the search uses the lowered copy. It is as long as the tag, so its offsets also hold in
    // `tag`, from which the value is taken with its case kept.
    const std::string lower = lowered(tag);
    for (size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
        // The name must follow white space and lead to '=', so the "alt" inside "data-alt=" is
        // passed over and the search goes on.
        const bool starts = at > 0 && std::isspace(uint8_t(lower[at - 1]));
        size_t k = at + name.size();
        while (k < lower.size() && lower[k] == ' ') ++k;
        if (!starts || k >= lower.size() || lower[k] != '=') continue;
        ++k;
        while (k < lower.size() && lower[k] == ' ') ++k;
        const char quote = k < tag.size() && (tag[k] == '"' || tag[k] == '\'') ? tag[k] : '\0';
        // A quoted value runs to the same quote character and may hold spaces. An unquoted one
        // ends at white space or '>', so "<img alt=logo>" gives "logo".
        const size_t from = quote ? k + 1 : k;
        size_t to = from;
        while (to < tag.size() && (quote ? tag[to] != quote : !std::isspace(uint8_t(tag[to])) && tag[to] != '>')) ++to;
        return std::string(tag.substr(from, to - from));
    }
    return {};
}

// Tags inside running text, which part no words.
bool isInlineTag(const std::string& name) {
    static const char* const inlineTags[] = {"a", "b", "i", "em", "strong", "code", "span", "sub", "sup",
                                             "small", "kbd", "u", "s", "mark", "abbr"};
    // The slash is taken off so that an opening tag and its closing tag are judged alike.
    const std::string bare = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    for (const char* tag : inlineTags)
        if (bare == tag) return true;
    return false;
}

}  // namespace

bool isLineBreakTag(std::string_view tag) { return tagName(tag) == "br"; }

std::string textOfTag(std::string_view tag) {
    if (tagName(tag) == "img") return attribute(tag, "alt");
    return {};
}

std::string textOfHtml(std::string_view html) {
    std::string out;
    // Adds at most one space in a row and none at the start; this is what folds white space.
    const auto addSpace = [&] {
        if (!out.empty() && out.back() != ' ') out += ' ';
    };
    for (size_t at = 0; at < html.size();) {
        if (html.substr(at, 4) == "<!--") {
            const size_t end = html.find("-->", at + 4);
            // A comment with no end swallows the rest of the text. One that does end adds no
            // space, so the words on either side of it join.
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (html[at] == '<') {
            const size_t end = html.find('>', at);
            const std::string_view tag = html.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at + 1);
            const std::string shown = textOfTag(tag);
            if (!shown.empty()) {
                addSpace();
                out += shown;
            }
            // "<p>one</p><p>two</p>" becomes "one two", while "on<b>e</b>" stays "one". An image
            // is not in the inline list either, so its alt text gets a space after it too.
            if (!isInlineTag(tagName(tag))) addSpace();
            at = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        if (std::isspace(uint8_t(html[at]))) {
            addSpace();
        } else {
            out += html[at];
        }
        ++at;
    }
    while (!out.empty() && out.front() == ' ') out.erase(0, 1);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace selfdoc
