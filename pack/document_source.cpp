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

// A last line without a line end gets CR LF.
void endLastLine(std::string& text) {
    if (!text.empty() && text.back() != '\n') text += "\r\n";
}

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
    void finish() { endLastLine(document_.text); }

private:
    DecodedDocument& document_;
    size_t line_ = 1;
    size_t column_ = 1;
};

// The bytes of the line end at input[at]: 2 for CR LF, 1 for an LF or a lone CR, 0 for none.
size_t lineEndAt(std::string_view input, size_t at) {
    if (input[at] == LF) return 1;
    if (input[at] != CR) return 0;
    return at + 1 < input.size() && input[at + 1] == LF ? 2 : 1;
}

// Every byte stays itself; only the line ends change, and no byte moves within its line.
void decodeCp437(std::string_view input, DecodedDocument& document) {
    document.text = normaliseLineEnds(input);
    for (size_t at = 0; at < document.text.size(); ++at)
        if (isControlByte(uint8_t(document.text[at]))) document.controlBytes.push_back(at);
}

void decodeUtf8(std::string_view input, const std::optional<uint8_t>& replacement, DecodedDocument& document) {
    TextWriter writer(document);
    size_t at = 0;
    if (input.substr(0, byteOrderMark.size()) == byteOrderMark) {
        at = byteOrderMark.size();
        document.droppedByteOrderMark = true;
    }
    while (at < input.size()) {
        if (const size_t lineEnd = lineEndAt(input, at)) {
            at += lineEnd;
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
        if (const size_t lineEnd = lineEndAt(input, at)) {
            at += lineEnd;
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

std::string normaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (size_t at = 0; at < text.size();) {
        if (const size_t lineEnd = lineEndAt(text, at)) {
            at += lineEnd;
            out += "\r\n";
        } else {
            out += text[at++];
        }
    }
    endLastLine(out);
    return out;
}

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

Result<std::string> encodeTitle(std::string_view title, const DecodeSettings& settings) {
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
            const SourceProblem problem{{1, column},
                                        step.valid ? SourceProblemKind::noGlyph : SourceProblemKind::notUtf8,
                                        step.character, std::string(title.substr(at, step.length))};
            return PackError{describeProblem(problem), problem.place};
        }
        out += char(*b);
        at += step.length;
    }
    return out;
}

}  // namespace selfdoc
