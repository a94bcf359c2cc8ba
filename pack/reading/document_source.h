// Reads an author's text file into packed text: code page 437 bytes with CR LF line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"
#include "pack/reading/reading_choice.h"

namespace selfdoc {

enum class Encoding : uint8_t { automatic, utf8, cp437, latin1, cp1252 };

// What the input is written in: the viewer's own markup, plain text shown as written (every
// tilde doubled), Markdown (rendered into the markup), or markup or plain as the text shows.
enum class InputFormat : uint8_t { markup, plain, markdown, automatic };

struct DecodeSettings {
    Encoding encoding = Encoding::automatic;
    // Stands for every character that has no code page 437 byte (and, with utf8, for
    // every sequence that is not UTF-8); without it those are errors.
    std::optional<uint8_t> replacement;
    // A character with no glyph but a customary ASCII spelling gets that spelling.
    bool transliterate = false;
    // A TAB becomes spaces up to the next multiple of tabStop cells; 0 keeps its byte.
    size_t tabStop = 0;
    InputFormat format = InputFormat::markup;
    // Lines wider than this many cells are broken at spaces; 0 leaves them (Markdown wraps itself).
    size_t wrapWidth = 0;
};

enum class SourceProblemKind : uint8_t { noGlyph, lineEndGlyph, notUtf8, notInCharset };

// Something in the input that cannot be packed as written.
struct SourceProblem {
    SourcePlace place;
    SourceProblemKind kind = SourceProblemKind::noGlyph;
    char32_t character = 0;  // noGlyph, lineEndGlyph
    std::string bytes;       // notUtf8, notInCharset: the bytes that cannot be read
};
std::string describeProblem(const SourceProblem& problem);

// Characters written in their ASCII spelling: how many, and the first of them.
struct Transliterations {
    size_t count = 0;
    SourcePlace first;
    char32_t firstCharacter = 0;
    std::string firstSpelling;  // code page 437 bytes
};

struct DecodedDocument {
    std::string text;                   // code page 437, every line ended by CR LF
    Encoding encoding = Encoding::cp437;  // as read: never automatic
    bool droppedByteOrderMark = false;
    std::optional<SourcePlace> notUtf8;  // automatic read a single-byte encoding since this is not UTF-8
    std::string encodingReason;          // and why that one
    std::optional<ReadingChoice> reading;  // automatic format: markup or plain, and why
    std::vector<size_t> controlBytes;    // offsets in text of bytes that were control characters in the input
    std::vector<SourceProblem> problems;  // in input order; each stands in text as '?'
    Transliterations transliterations;
    bool renderedFromMarkdown = false;
    // What reading added to the bytes as written: the spaces of TABs beyond the TAB's own
    // byte, the CR or LF that makes each line end CR LF, and the line ends --wrap put in.
    size_t inputBytes = 0;
    size_t tabBytesAdded = 0;
    size_t lineEndBytesAdded = 0;
    size_t wrapBytesAdded = 0;
};

// Every CR LF, LF and lone CR becomes CR LF; a last line without one gets it. This is how
// decodeDocument reads code page 437.
std::string normaliseLineEnds(std::string_view text);

// Line ends CR LF, LF and a lone CR each end a line; a last line without one gets CR LF.
// Markdown is read as text first, then rendered; its places are those of the input.
// automatic reads UTF-8 when the input is valid UTF-8, or when its UTF-8 characters beyond
// ASCII are at least as many as its bad sequences (which are then problems); else cp1252 or
// cp437, as its bytes suggest.
DecodedDocument decodeDocument(std::string_view input, const DecodeSettings& settings);

// The most input bytes that can still make a document that fits the data space: an input
// longer than this is too large whatever it holds, so reading can stop there.
size_t inputLimitFor(Encoding encoding);
// Markdown can shrink in rendering (link definitions, runs of blank lines), so more is read.
size_t inputLimitFor(const DecodeSettings& settings);

// The title in code page 437 (automatic: UTF-8 when the title is valid UTF-8). Without a
// replacement, a character with no byte is an error, placed at line 1 and its column.
Result<std::string> encodeTitle(std::string_view title, const DecodeSettings& settings);

}  // namespace selfdoc
