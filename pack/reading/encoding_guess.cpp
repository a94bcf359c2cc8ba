// Which single-byte encoding a text that is not UTF-8 is written in, guessed from its bytes
// as a person would: accented letters between letters, box-drawing runs, Windows punctuation.
#include "pack/reading/encoding_guess.h"

#include <cstdint>

namespace selfdoc {

namespace {

bool isAsciiLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// Code page 437's lines and blocks: B0h-DFh.
bool isBoxDrawing(uint8_t b) { return b >= 0xB0 && b <= 0xDF; }

// The letters of Latin-1 and CP1252 (C0h-FFh but for the signs of multiplication and division).
bool isWesternLetter(uint8_t b) { return b >= 0xC0 && b != 0xD7 && b != 0xF7; }

// Code page 437's accented letters: 80h-A5h.
bool isDosLetter(uint8_t b) { return b >= 0x80 && b <= 0xA5; }

// CP1252's quotes, dashes and ellipsis, which stand beside words rather than inside them.
bool isWindowsPunctuation(uint8_t b) { return b == 0x85 || (b >= 0x91 && b <= 0x94) || b == 0x96 || b == 0x97; }

// Bytes CP1252 leaves undefined; only code page 437 gives them a glyph.
bool isUndefinedInCp1252(uint8_t b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

struct Tally {
    size_t western = 0, dos = 0;
    size_t westernLetters = 0, punctuation = 0, dosLetters = 0, boxes = 0, undefined = 0;
};

uint8_t at(std::string_view text, size_t k) { return k < text.size() ? uint8_t(text[k]) : 0; }

void countByte(std::string_view text, size_t k, Tally& tally) {
    const uint8_t b = at(text, k);
    const uint8_t before = k > 0 ? at(text, k - 1) : 0, after = at(text, k + 1);
    const bool besideLetter = isAsciiLetter(before) || isAsciiLetter(after);
    if (isBoxDrawing(b) && (isBoxDrawing(before) || isBoxDrawing(after))) {
        ++tally.boxes;
        tally.dos += 2;
    } else if (isUndefinedInCp1252(b)) {
        ++tally.undefined;
        tally.dos += 4;
    } else if (isWindowsPunctuation(b) && !(isAsciiLetter(before) && isAsciiLetter(after) && b != 0x92)) {
        ++tally.punctuation;
        tally.western += 1;
    } else if (isWesternLetter(b) && besideLetter) {
        ++tally.westernLetters;
        tally.western += 2;
    } else if (isDosLetter(b) && besideLetter) {
        ++tally.dosLetters;
        tally.dos += 2;
    }
}

std::string count(size_t n, const char* what) { return std::to_string(n) + " " + what; }

}  // namespace

EncodingGuess guessSingleByteEncoding(std::string_view input) {
    Tally tally;
    for (size_t k = 0; k < input.size(); ++k)
        if (uint8_t(input[k]) >= 0x80) countByte(input, k, tally);
    if (tally.dos > tally.western) {
        std::string why = tally.boxes > 0 ? count(tally.boxes, "box-drawing bytes in runs")
                          : tally.undefined > 0 ? count(tally.undefined, "bytes CP1252 leaves undefined")
                                                : count(tally.dosLetters, "code page 437 letters between letters");
        return {Encoding::cp437, why, tally.boxes};
    }
    std::string why = tally.westernLetters > 0 ? count(tally.westernLetters, "Latin-1 letters beside letters")
                      : tally.punctuation > 0  ? count(tally.punctuation, "CP1252 quotes or dashes")
                                               : "nothing in it looks like code page 437";
    return {Encoding::cp1252, why, tally.boxes};
}

}  // namespace selfdoc
