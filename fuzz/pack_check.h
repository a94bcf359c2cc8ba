// The pack fuzzer's check: any text becomes a sound image that carries it, or a clear refusal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "document/document_image.h"
#include "document/image_format.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/image_check.h"
#include "pack/image/document_packer.h"
#include "pack/image/image_builder.h"
#include "pack/reading/document_source.h"

namespace selfdoc::fuzz {

inline bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

inline std::string withoutLineBreaks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (!isLineBreak(c)) out += c;
    return out;
}

// CR LF, LF and a lone CR each end one line; so does the end of a last line without one.
inline size_t lineEndsIn(std::string_view text) {
    size_t ends = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'))) ++ends;
    }
    if (!text.empty() && !isLineBreak(text.back())) ++ends;
    return ends;
}

// Input bytes that already have CR LF line ends everywhere, the last line included.
inline bool hasCrLfLineEnds(std::string_view text) {
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')) return false;
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return false;
    }
    return text.empty() || text.back() == '\n';
}

inline Finding checkNormalised(std::string_view input, const std::string& normal) {
    for (size_t k = 0; k < normal.size(); ++k) {
        if (normal[k] == '\r' && (k + 1 == normal.size() || normal[k + 1] != '\n')) return "a CR without LF at " + std::to_string(k);
        if (normal[k] == '\n' && (k == 0 || normal[k - 1] != '\r')) return "an LF without CR at " + std::to_string(k);
    }
    if (withoutLineBreaks(input) != withoutLineBreaks(normal)) return "the text between the line ends changed";
    if (lineEndsIn(input) != lineEndsIn(normal))
        return std::to_string(lineEndsIn(input)) + " line ends became " + std::to_string(lineEndsIn(normal));
    if (normaliseLineEnds(normal) != normal) return "normalising twice changes the text again";
    if (hasCrLfLineEnds(input) && normal != input) return "a text with CR LF line ends is not kept byte for byte";
    return std::nullopt;
}

// A built space: the marker, the version, the centred title, the text and a table that agrees.
inline Finding checkBuiltSpace(const std::vector<uint8_t>& space, std::string_view text, std::string_view title) {
    if (space.size() != dataSpaceSize) return "the space has " + std::to_string(space.size()) + " bytes";
    const uint8_t marker[] = {SELFDOC_DATA_SPACE_MARKER};
    if (!std::equal(std::begin(marker), std::end(marker), space.begin() + markerAddress)) return "the marker is missing";
    const DocumentImage image(space.data());
    const ImageProblem problem = validateImage(image);
    if (problem != ImageProblem::none) return std::string("the image is refused: ") + describeImageProblem(problem);
    if (extractText(space) != text) return "the image does not carry the normalised text";
    if (image.tableAddress() != textAddress + text.size()) return "the table does not lie directly behind the text";
    if (Finding f = checkTableAgreesWithText(image)) return f;
    const size_t pad = (titleLength - title.size()) / 2;
    for (size_t k = 0; k < titleLength; ++k) {
        const uint8_t want = k >= pad && k < pad + title.size() ? uint8_t(title[k - pad]) : 0;
        if (image.titleByte(uint8_t(k)) != want) return "title byte " + std::to_string(k) + " is " + hexByte(image.titleByte(uint8_t(k)));
    }
    return std::nullopt;
}

// A UTF-8 reading of its own: the character at text[at] and its length, or length 0 where
// no character starts (no overlong forms, no surrogates, nothing above U+10FFFF).
struct Utf8Character {
    char32_t value;
    size_t length;
};

inline Utf8Character strictUtf8(std::string_view text, size_t at) {
    const uint8_t lead = uint8_t(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length;
    char32_t value, least;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, least = 0x10000;
    else return {0, 0};
    if (at + length > text.size()) return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        const uint8_t b = uint8_t(text[at + k]);
        if ((b & 0xC0) != 0x80) return {0, 0};
        value = value << 6 | (b & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
    return {value, length};
}

inline bool strictlyUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = strictUtf8(text, at).length;
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// The lines of an input (CR LF, LF and a lone CR end one), without their line ends.
inline std::vector<std::string_view> inputLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if (!isLineBreak(text[k])) continue;
        lines.push_back(text.substr(start, k - start));
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        start = k + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

inline std::string unicodeName(char32_t c) {
    char out[16];
    std::snprintf(out, sizeof out, "U+%04X", unsigned(c));
    return out;
}

// Byte b shows character c: its glyph, or, for a control character, the byte of its value.
inline bool showsCharacter(uint8_t b, char32_t c) {
    return cp437ToUnicode[b] == c || (b == c && (c < 0x20 || c == 0x7F));
}

// A UTF-8 input read line by line: every character is the one byte that shows it.
inline Finding checkTranscoded(std::string_view input, const std::string& text) {
    if (input.substr(0, 3) == "\xEF\xBB\xBF") input.remove_prefix(3);
    const std::vector<std::string_view> in = inputLines(input);
    const std::vector<std::string_view> out = inputLines(text);
    if (in.size() != out.size()) return std::to_string(in.size()) + " lines became " + std::to_string(out.size());
    for (size_t line = 0; line < in.size(); ++line) {
        size_t column = 0;
        for (size_t at = 0; at < in[line].size(); ++column) {
            const Utf8Character c = strictUtf8(in[line], at);
            if (c.length == 0) return "line " + std::to_string(line + 1) + " is not UTF-8, yet it packed";
            if (column >= out[line].size() || !showsCharacter(uint8_t(out[line][column]), c.value))
                return "line " + std::to_string(line + 1) + " column " + std::to_string(column + 1) +
                       ": " + unicodeName(c.value) + " became another byte";
            at += c.length;
        }
        if (column != out[line].size()) return "line " + std::to_string(line + 1) + " grew";
    }
    return std::nullopt;
}

// The text the pack tool should make of input: cp437 is the bytes with normalised line ends.
inline Finding checkDecoded(std::string_view input, const DecodeSettings& settings, const DecodedDocument& document) {
    // Automatic reading takes valid UTF-8 as UTF-8, and may take mostly UTF-8 so too.
    const bool validUtf8 = strictlyUtf8(input);
    if (settings.encoding == Encoding::automatic && validUtf8 && document.encoding != Encoding::utf8)
        return "valid UTF-8 read as code page 437";
    const bool utf8 = document.encoding == Encoding::utf8;
    if (settings.encoding != Encoding::automatic && document.encoding != settings.encoding)
        return "read in another encoding than the one asked for";
    if (utf8 && !validUtf8 && !settings.replacement && document.problems.empty())
        return "input that is not UTF-8 read as UTF-8 without a problem";
    if (document.text != normaliseLineEnds(document.text)) return "the decoded text has a line end other than CR LF";
    // A single-byte encoding other than code page 437 (automatic reading's guess) changes the
    // bytes but never the lines.
    if (!utf8 && document.encoding != Encoding::cp437) {
        if (settings.encoding != Encoding::automatic) return "read in another encoding than the one asked for";
        if (inputLines(document.text).size() != inputLines(input).size()) return "a single-byte reading changed the lines";
        return std::nullopt;
    }
    if (!utf8) {
        if (Finding f = checkNormalised(input, document.text)) return "code page 437 text: " + *f;
        if (!document.problems.empty()) return "code page 437 text has problems";
        return std::nullopt;
    }
    if (settings.replacement || !document.problems.empty()) {
        if (inputLines(document.text).size() != inputLines(input.substr(0, 3) == "\xEF\xBB\xBF" ? input.substr(3) : input).size())
            return "the number of lines changed";
        return std::nullopt;
    }
    return checkTranscoded(input, document.text);
}

// Markdown, rendered: it packs into an image the viewer accepts and extracts as it was made,
// or is refused with a reason.
inline Finding checkMarkdown(std::string_view text, const DecodeSettings& settings) {
    const DecodedDocument decoded = decodeDocument(text, settings);
    if (decoded.text != normaliseLineEnds(decoded.text)) return "rendered Markdown has a line end other than CR LF";
    const Result<std::vector<uint8_t>> packed = packDocument(text, "", settings);
    if (!packed) return packed.error().message.empty() ? Finding("Markdown refused without a reason") : std::nullopt;
    if (Finding f = checkBuiltSpace(*packed, decoded.text, "")) return "Markdown: " + *f;
    return std::nullopt;
}

// The first byte chooses the reading (bits 0-1: automatic, UTF-8, code page 437, UTF-8 with
// '?' for what has no glyph; 20h-3Fh the same as Markdown) and, from C0h on, repeats the
// document 1-64 times to reach the size limit; the second is the title's length, the title's
// bytes follow, then the document.
inline Finding checkPackInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t head = input.byte();
    constexpr Encoding readings[] = {Encoding::automatic, Encoding::utf8, Encoding::cp437, Encoding::utf8};
    DecodeSettings settings;
    settings.encoding = readings[head & 3];
    if ((head & 3) == 3) settings.replacement = uint8_t('?');
    const size_t repeat = head >= 0xC0 ? size_t(head & 0x3F) + 1 : 1;
    const std::string rawTitle(input.bytes(input.byte()));
    const std::string_view document = input.rest();
    std::string text;
    for (size_t k = 0; k < repeat; ++k) text += document;

    if (Finding f = checkNormalised(text, normaliseLineEnds(text))) return "normaliseLineEnds: " + *f;
    if ((head & 0xE0) == 0x20) {
        settings.format = InputFormat::markdown;
        return checkMarkdown(text, settings);
    }

    const Result<std::string> title = encodeTitle(rawTitle, settings);
    if (!title) {
        const SourcePlace place = title.error().place;
        if (place.line != 1 || place.column < 1 || place.column > rawTitle.size())
            return "encodeTitle: a problem placed outside the title";
        return std::nullopt;
    }
    const DecodedDocument decoded = decodeDocument(text, settings);
    if (Finding f = checkDecoded(text, settings, decoded)) return "decodeDocument: " + *f;

    const size_t lines = lineEndsIn(decoded.text);
    const bool fits = title->size() <= titleLength && imageSizeFor(decoded.text.size(), lines + 1) <= dataSpaceSize &&
                      lines + 1 <= size_t(maxLineCount);
    const Result<std::vector<uint8_t>> packed = packDocument(text, *title, settings);
    if (!packed) {
        const PackError& error = packed.error();
        if (error.message.empty()) return "packDocument refused a document without saying why";
        if (fits && decoded.problems.empty()) return "packDocument refused a document that fits: " + error.message;
        if (error.place.line > inputLines(text).size() + 1) return "packDocument placed its error past the input's end";
        return std::nullopt;
    }
    if (!fits || !decoded.problems.empty()) return "packDocument packed a document that does not fit or has problems";
    const std::vector<uint8_t>& space = *packed;
    if (Finding f = checkBuiltSpace(space, decoded.text, *title)) return "packDocument: " + *f;
    // What --extract gives back packs, as code page 437, into the same image.
    const Result<std::vector<uint8_t>> again = packDocument(extractText(space), *title, {Encoding::cp437, {}});
    if (!again || *again != space) return "the extracted text does not pack into the same image";
    const size_t first = title->find_first_not_of('\0'), last = title->find_last_not_of('\0');
    if (extractTitle(space) != (first == std::string::npos ? "" : title->substr(first, last - first + 1)))
        return "extractTitle does not give the title back";
    return std::nullopt;
}

}  // namespace selfdoc::fuzz
