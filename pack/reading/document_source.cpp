// Reads an author's text file into packed text: code page 437 bytes with CR LF line ends.
#include "pack/reading/document_source.h"

#include <algorithm>
#include <cstdio>

#include "document/document_image.h"
#include "pack/reading/encoding_guess.h"
#include "pack/reading/line_wrap.h"
#include "pack/reading/markdown_renderer.h"
#include "pack/reading/single_byte_charset.h"
#include "pack/reading/transliteration.h"
#include "pack/reading/utf8_transcoder.h"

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
    TextWriter(DecodedDocument& document, const DecodeSettings& settings)
        : document_(document), settings_(settings) {}

    SourcePlace place() const { return {line_, column_}; }

    // A CR, an LF, or a CR right before an LF (`written` bytes of input): one line end.
    void endLine(size_t written) {
        document_.lineEndBytesAdded += 2 - written;
        document_.text += "\r\n";
        ++line_;
        column_ = 1;
        lineStart_ = document_.text.size();
    }
    void nextColumn() { ++column_; }

    void put(uint8_t b, bool control) {
        if (b == tab && settings_.tabStop > 0) {
            const size_t cells = document_.text.size() - lineStart_;
            const size_t spaces = settings_.tabStop - cells % settings_.tabStop;
            document_.text.append(spaces, ' ');
            document_.tabBytesAdded += spaces - 1;
            return;
        }
        if (control) document_.controlBytes.push_back(document_.text.size());
        document_.text += char(b);
        if (b == tilde && settings_.format == InputFormat::plain) document_.text += char(tilde);
    }
    // An invisible mark (a variation selector, a joiner) is spelled as nothing and not counted.
    void spell(char32_t character, std::string_view spelling) {
        Transliterations& done = document_.transliterations;
        if (spelling.empty()) return;
        if (done.count++ == 0) done.first = place(), done.firstCharacter = character, done.firstSpelling = spelling;
        for (const char b : spelling) {
            // A tilde that stands for a character is never markup.
            if (uint8_t(b) == tilde && settings_.format == InputFormat::markup) document_.text += char(tilde);
            put(uint8_t(b), false);
        }
    }
    // What cannot be packed gets the replacement; without one it is a problem, and '?'
    // holds its place so the rest of the text can still be checked.
    void problem(SourceProblem problem) {
        if (!settings_.replacement) document_.problems.push_back(std::move(problem));
        put(settings_.replacement.value_or(uint8_t('?')), false);
    }
    void finish() {
        const size_t before = document_.text.size();
        endLastLine(document_.text);
        document_.lineEndBytesAdded += document_.text.size() - before;
    }

private:
    static constexpr uint8_t tab = 0x09;
    static constexpr uint8_t tilde = 0x7E;

    DecodedDocument& document_;
    const DecodeSettings& settings_;
    size_t line_ = 1;
    size_t column_ = 1;
    size_t lineStart_ = 0;
};

// The bytes of the line end at input[at]: 2 for CR LF, 1 for an LF or a lone CR, 0 for none.
size_t lineEndAt(std::string_view input, size_t at) {
    if (input[at] == LF) return 1;
    if (input[at] != CR) return 0;
    return at + 1 < input.size() && input[at + 1] == LF ? 2 : 1;
}

// One character of the input as its encoding reads it.
struct InputStep {
    enum Kind : uint8_t { unicode, cp437Byte, notUtf8, notInCharset } kind;
    char32_t character;  // the character, or the code page 437 byte
    size_t length;
};

InputStep readStep(std::string_view input, size_t at, Encoding encoding) {
    const uint8_t b = uint8_t(input[at]);
    switch (encoding) {
    case Encoding::cp437: return {InputStep::cp437Byte, b, 1};
    case Encoding::latin1:
    case Encoding::cp1252: {
        const auto charset = encoding == Encoding::latin1 ? SingleByteCharset::latin1 : SingleByteCharset::cp1252;
        const std::optional<char32_t> c = characterOf(charset, b);
        return c ? InputStep{InputStep::unicode, *c, 1} : InputStep{InputStep::notInCharset, b, 1};
    }
    default: {
        const Utf8Step step = readUtf8(input, at);
        return {step.valid ? InputStep::unicode : InputStep::notUtf8, step.character, step.length};
    }
    }
}

void putCharacter(TextWriter& writer, char32_t character, const DecodeSettings& settings) {
    SourceProblem problem{writer.place(), SourceProblemKind::noGlyph, character, {}};
    const std::optional<uint8_t> b = cp437ByteFor(character);
    if (!b) {
        const std::optional<std::string> spelling = settings.transliterate ? spellingFor(character) : std::nullopt;
        if (spelling)
            writer.spell(character, *spelling);
        else
            writer.problem(std::move(problem));
    } else if (*b == CR || *b == LF) {
        problem.kind = SourceProblemKind::lineEndGlyph;
        writer.problem(std::move(problem));
    } else {
        writer.put(*b, isControlByte(*b) && character < 0x80);
    }
}

void decodeText(std::string_view input, const DecodeSettings& settings, Encoding encoding, DecodedDocument& document) {
    TextWriter writer(document, settings);
    size_t at = 0;
    if (encoding == Encoding::utf8 && input.substr(0, byteOrderMark.size()) == byteOrderMark) {
        at = byteOrderMark.size();
        document.droppedByteOrderMark = true;
    }
    while (at < input.size()) {
        if (const size_t lineEnd = lineEndAt(input, at)) {
            at += lineEnd;
            writer.endLine(lineEnd);
            continue;
        }
        const InputStep step = readStep(input, at, encoding);
        switch (step.kind) {
        case InputStep::cp437Byte:
            writer.put(uint8_t(step.character), isControlByte(uint8_t(step.character)));
            break;
        case InputStep::unicode: putCharacter(writer, step.character, settings); break;
        case InputStep::notUtf8:
        case InputStep::notInCharset:
            writer.problem({writer.place(),
                            step.kind == InputStep::notUtf8 ? SourceProblemKind::notUtf8
                                                            : SourceProblemKind::notInCharset,
                            step.character, std::string(input.substr(at, step.length))});
            break;
        }
        writer.nextColumn();
        at += step.length;
    }
    writer.finish();
}

// What automatic reading makes of the input: UTF-8, unless it is not UTF-8 at `notUtf8`
// and has fewer characters beyond ASCII written in UTF-8 than bad sequences (or its bytes
// are box art); then the single-byte encoding its bytes suggest.
struct AutomaticReading {
    Encoding encoding = Encoding::utf8;
    std::optional<SourcePlace> notUtf8;
    std::string reason;
};

AutomaticReading readAutomatically(std::string_view input) {
    SourcePlace place{1, 1};
    std::optional<SourcePlace> firstBad;
    size_t wide = 0, bad = 0;
    for (size_t at = 0; at < input.size();) {
        if (const size_t lineEnd = lineEndAt(input, at)) {
            at += lineEnd;
            ++place.line;
            place.column = 1;
            continue;
        }
        const Utf8Step step = readUtf8(input, at);
        const bool byteOrderMark = at == 0 && input.substr(0, 3) == "\xEF\xBB\xBF";
        if (!step.valid) {
            if (bad++ == 0) firstBad = place;
        } else if (step.length > 1 && !byteOrderMark) {
            ++wide;
        }
        if (!byteOrderMark) ++place.column;
        at += step.length;
    }
    if (bad == 0) return {};
    EncodingGuess guess = guessSingleByteEncoding(input);
    // Box drawing in code page 437 makes UTF-8-looking pairs by chance (CDh BBh); only where
    // such runs are few beside the UTF-8 characters is a bad byte a stray in UTF-8.
    const bool boxArt = guess.encoding == Encoding::cp437 && guess.boxDrawing > 2 * wide;
    if (wide > 0 && wide >= bad && !boxArt) return {};
    return {guess.encoding, firstBad, std::move(guess.reason)};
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

// Each line end put in a space's place adds a byte before what follows it.
void wrapDocument(DecodedDocument& document, size_t width) {
    WrappedText wrapped = wrapLines(document.text, width);
    document.wrapBytesAdded = wrapped.breaks.size();
    for (size_t& offset : document.controlBytes)
        offset += size_t(std::lower_bound(wrapped.breaks.begin(), wrapped.breaks.end(), offset) - wrapped.breaks.begin());
    document.text = std::move(wrapped.text);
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
               "); read the file with --encoding latin1, cp1252 or cp437 if it is written in one of those";
    case SourceProblemKind::notInCharset:
        return "byte " + hexBytes(problem.bytes) + " stands for no character in this encoding";
    }
    return "cannot be packed";
}

DecodedDocument decodeDocument(std::string_view input, const DecodeSettings& settings) {
    DecodedDocument document;
    document.inputBytes = input.size();
    document.text.reserve(input.size() + input.size() / 16 + 2);
    Encoding encoding = settings.encoding;
    if (encoding == Encoding::automatic) {
        const AutomaticReading reading = readAutomatically(input);
        encoding = reading.encoding;
        document.notUtf8 = reading.notUtf8;
        document.encodingReason = reading.reason;
    }
    document.encoding = encoding;
    DecodeSettings resolved = settings;
    if (settings.format == InputFormat::automatic) {
        document.reading = chooseReading(input);
        resolved.format = document.reading->markup ? InputFormat::markup : InputFormat::plain;
    }
    decodeText(input, resolved, encoding, document);
    if (settings.wrapWidth > 0 && settings.format != InputFormat::markdown) wrapDocument(document, settings.wrapWidth);
    if (settings.format == InputFormat::markdown) {
        // The rendering moves every byte, so control bytes are told of no more by place.
        if (Result<std::string> rendered = renderMarkdown(document.text)) document.text = std::move(*rendered);
        document.controlBytes.clear();
        document.renderedFromMarkdown = true;
    }
    return document;
}

size_t inputLimitFor(Encoding encoding) {
    // Line ends never shrink (CR LF stays, LF and CR grow); a UTF-8 character takes at
    // most four bytes for the one it becomes, and a byte-order mark three more.
    const bool singleByte = encoding == Encoding::cp437 || encoding == Encoding::latin1 || encoding == Encoding::cp1252;
    return singleByte ? largestText : 4 * largestText + byteOrderMark.size();
}

size_t inputLimitFor(const DecodeSettings& settings) {
    constexpr size_t markdownLimit = 1 << 20;
    return settings.format == InputFormat::markdown ? markdownLimit : inputLimitFor(settings.encoding);
}

Result<std::string> encodeTitle(std::string_view title, const DecodeSettings& settings) {
    const bool utf8 = settings.encoding == Encoding::utf8 ||
                      (settings.encoding != Encoding::cp437 && isValidUtf8(title));
    if (!utf8) return std::string(title);
    std::string out;
    size_t column = 1;
    for (size_t at = 0; at < title.size(); ++column) {
        const Utf8Step step = readUtf8(title, at);
        std::optional<uint8_t> b = step.valid ? cp437ByteFor(step.character) : std::nullopt;
        const std::optional<std::string> spelling =
            step.valid && !b && settings.transliterate ? spellingFor(step.character) : std::nullopt;
        if (!b && !spelling) b = settings.replacement;
        if (!b && !spelling) {
            const SourceProblem problem{{1, column},
                                        step.valid ? SourceProblemKind::noGlyph : SourceProblemKind::notUtf8,
                                        step.character, std::string(title.substr(at, step.length))};
            return PackError{describeProblem(problem), problem.place};
        }
        out += b ? std::string(1, char(*b)) : std::string(*spelling);
        at += step.length;
    }
    return out;
}

}  // namespace selfdoc
