// Whether a read document fits the data space, and when it does not, what counts toward it.
#include "pack/image/document_size.h"

#include "document/image_format.h"
#include "pack/image/image_builder.h"

namespace selfdoc {

namespace {

// Only exactly 1 takes the singular, so 0 gives "0 bytes".
std::string count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Tab and line-end growth are named even when they are 0, while wrapping appears only when it
// added something.
std::string whatReadingAdded(const DecodedDocument& document) {
    std::string added = "tab expansion adds " + std::to_string(document.tabBytesAdded) + ", CR LF line ends add " +
                        std::to_string(document.lineEndBytesAdded);
    if (document.wrapBytesAdded > 0) added += ", --wrap adds " + std::to_string(document.wrapBytesAdded);
    return added;
}

// Each option is mentioned either with the bytes it would save or with the reason it saves none,
// so the advice always covers both --tabs and --wrap.
std::string whatHelps(const DecodedDocument& document) {
    std::string helps = document.tabBytesAdded > 0
                            ? "--tabs 0 keeps each TAB one byte (" + std::to_string(document.tabBytesAdded) + " fewer)"
                            : "--tabs 0 saves nothing here (no TAB was expanded)";
    helps += document.wrapBytesAdded > 0 ? "; leave out --wrap, whose line ends take " +
                                               std::to_string(document.wrapBytesAdded)
                                         : "; --wrap only adds line ends, so it cannot help";
    return helps;
}

}  // namespace

// Tests two separate limits, bytes and number of lines, and either one alone refuses the document.
// The message is put together in order: what the input became, what the line table takes, which
// limits are passed, and what would help.
std::optional<std::string> tooLargeMessage(const DecodedDocument& document) {
    const std::string& text = document.text;
    const size_t use = documentUse(text);
    const size_t lines = countLines(text);
    // maxLineCount includes the table entry for the end of the text, so real lines may number one
    // less.
    const bool tooManyLines = lines > size_t(maxLineCount - 1);
    if (use <= documentCapacity && !tooManyLines) return std::nullopt;
    std::string message = "the document is too large: ";
    // The growth from tabs, line ends and wrapping is listed only for plain input; for Markdown
    // just the sizes before and after rendering are given.
    message += document.renderedFromMarkdown
                   ? count(document.inputBytes, "byte", "bytes") + " of Markdown render as " +
                         count(text.size(), "byte", "bytes") + " of text"
                   : count(document.inputBytes, "byte", "bytes") + " as written become " +
                         count(text.size(), "byte", "bytes") + " of text (" + whatReadingAdded(document) + ")";
    // use minus the text is the line table, 2 bytes a line and 2 more: 3 lines take 8 bytes.
    message += ", and its " + count(lines, "line takes", "lines take") + " a line table of " +
               std::to_string(use - text.size()) + " bytes: " + std::to_string(use) + " bytes where the data space holds " +
               std::to_string(documentCapacity) + " for text and line table";
    // The line limit alone can lead here, and then this unsigned subtraction would wrap, so it is
    // made only when the bytes are over.
    if (use > documentCapacity) message += ", " + std::to_string(use - documentCapacity) + " too many";
    if (tooManyLines) message += "; and at most " + std::to_string(maxLineCount - 1) + " lines fit the line table";
    return message + "; " + whatHelps(document);
}

}  // namespace selfdoc
