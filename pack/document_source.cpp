// Reads an author's text file into packed text: code page 437 bytes with CR LF line ends.
#include "pack/document_source.h"

#include <cstdio>

#include "document/document_image.h"
#include "pack/utf8_transcoder.h"

namespace selfdoc {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The longest text that fits: one line, whose table takes two entries.
constexpr size_t largestText = dataSpaceSize - imageSizeFor(0, 2);

bool isControlByte(uint8_t b) { return (b >= 0x01 && b < 0x20 && b != CR && b != LF) || b == 0x7F; }

// Builds the packed text one input character at a time, keeping the place of each.
class TextWriter {
public:
    explicit TextWriter(DecodedDocument& document) : document_(document) {}

    SourcePlace place() const { return {line_, column_}; }

    // A CR, an LF, or a CR right before an LF: one line end.
    void endLine() {
        document_.text += "\r\n";
        ++line_;
        column_ = 1;
    }
    void put(uint8_t b, bool control) {
        if (control) document_.controlBytes.push_back(document_.text.size());
        document_.text += char(b);
        ++column_;
    }
    // What cannot be packed gets the replacement; without one it is a problem, and '?'
    // holds its place so the rest of the text can still be checked.
    void problem(SourceProblem problem, const std::optional<uint8_t>& replacement) {
        if (!replacement) document_.problems.push_back(std::move(problem));
        put(replacement.value_or(uint8_t('?')), false);
    }
    void finish() {
        if (!document_.text.empty() && document_.text.back() != '\n') document_.text += "\r\n";
    }

private:
    DecodedDocument& document_;
    size_t line_ = 1;
    size_t column_ = 1;
};

// Reads a line end at input[at] (a CR or LF); returns the bytes it takes.
size_t lineEndLength(std::string_view input, size_t at) {
    return input[at] == '\r' && at + 1 < input.size() && input[at + 1] == '\n' ? 2 : 1;
}

void decodeCp437(std::string_view input, DecodedDocument& document) {
    TextWriter writer(document);
    for (size_t at = 0; at < input.size();) {
        const uint8_t b = uint8_t(input[at]);
        if (b == CR || b == LF) {
            at += lineEndLength(input, at);
            writer.endLine();
            continue;
        }
        writer.put(b, isControlByte(b));
        ++at;
    }
    writer.finish();
}

void decodeUtf8(std::string_view input, const std::optional<uint8_t>& replacement, DecodedDocument& document) {
    TextWriter writer(document);
    size_t at = 0;
    if (input.substr(0, byteOrderMark.size()) == byteOrderMark) {
        at = byteOrderMark.size();
        document.droppedByteOrderMark = true;
    }
    while (at < input.size()) {
        const uint8_t lead = uint8_t(input[at]);
        if (lead == CR || lead == LF) {
            at += lineEndLength(input, at);
            writer.endLine();
            continue;
        }
        const Utf8Step step = readUtf8(input, at);
        SourceProblem problem{writer.place(), SourceProblemKind::noGlyph, step.character, {}};
        if (!step.valid) {
            problem.kind = SourceProblemKind::notUtf8;
            problem.bytes = std::string(input.substr(at, step.length));
            writer.problem(std::move(problem), replacement);
        } else if (const std::optional<uint8_t> b = cp437ByteFor(step.character); !b) {
            writer.problem(std::move(problem), replacement);
        } else if (*b == CR || *b == LF) {
            problem.kind = SourceProblemKind::lineEndGlyph;
            writer.problem(std::move(problem), replacement);
        } else {
            writer.put(*b, isControlByte(*b) && step.character < 0x80);
        }
        at += step.length;
    }
    writer.finish();
}

// Where automatic reading finds the input not to be UTF-8, if anywhere.
std::optional<SourcePlace> firstNonUtf8(std::string_view input) {
    SourcePlace place{1, 1};
    for (size_t at = 0; at < input.size();) {
        if (input[at] == '\r' || input[at] == '\n') {
            at += lineEndLength(input, at);
            ++place.line;
            place.column = 1;
            continue;
        }
        const Utf8Step step = readUtf8(input, at);
        if (!step.valid) return place;
        if (!(at == 0 && input.substr(0, byteOrderMark.size()) == byteOrderMark)) ++place.column;
        at += step.length;
    }
    return std::nullopt;
}

std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", out.empty() ? "" : " ", unsigned(uint8_t(b)));
        out += hex;
    }
    return out;
}

}  // namespace

std::string describeProblem(const SourceProblem& problem) {
    switch (problem.kind) {
    case SourceProblemKind::noGlyph:
        return describeCharacter(problem.character) + " has no glyph in code page 437";
    case SourceProblemKind::lineEndGlyph:
        return describeCharacter(problem.character) + " is the glyph of the " +
               (cp437ByteFor(problem.character) == CR ? "CR" : "LF") +
               " byte, which always ends a line: the viewer cannot show it";
    case SourceProblemKind::notUtf8:
        return "not UTF-8 (byte" + std::string(problem.bytes.size() > 1 ? "s " : " ") + hexBytes(problem.bytes) +
               "); use --encoding cp437 for a code page 437 file";
    }
    return "cannot be packed";
}

DecodedDocument decodeDocument(std::string_view input, const DecodeSettings& settings) {
    DecodedDocument document;
    document.text.reserve(input.size() + input.size() / 16 + 2);
    Encoding encoding = settings.encoding;
    if (encoding == Encoding::automatic) {
        document.notUtf8 = firstNonUtf8(input);
        encoding = document.notUtf8 ? Encoding::cp437 : Encoding::utf8;
    }
    document.encoding = encoding;
    if (encoding == Encoding::cp437)
        decodeCp437(input, document);
    else
        decodeUtf8(input, settings.replacement, document);
    return document;
}

size_t inputLimitFor(Encoding encoding) {
    // Line ends never shrink (CR LF stays, LF and CR grow); a UTF-8 character takes at
    // most four bytes for the one it becomes, and a byte-order mark three more.
    return encoding == Encoding::cp437 ? largestText : 4 * largestText + byteOrderMark.size();
}

std::optional<std::string> encodeTitle(std::string_view title, const DecodeSettings& settings,
                                       SourceProblem& problem) {
    const bool utf8 = settings.encoding == Encoding::utf8 ||
                      (settings.encoding == Encoding::automatic && isValidUtf8(title));
    if (!utf8) return std::string(title);
    std::string out;
    size_t column = 1;
    for (size_t at = 0; at < title.size(); ++column) {
        const Utf8Step step = readUtf8(title, at);
        std::optional<uint8_t> b = step.valid ? cp437ByteFor(step.character) : std::nullopt;
        if (!b) b = settings.replacement;
        if (!b) {
            problem = {{1, column}, step.valid ? SourceProblemKind::noGlyph : SourceProblemKind::notUtf8,
                       step.character, std::string(title.substr(at, step.length))};
            return std::nullopt;
        }
        out += char(*b);
        at += step.length;
    }
    return out;
}

}  // namespace selfdoc
