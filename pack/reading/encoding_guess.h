// Which single-byte encoding a text that is not UTF-8 is written in, guessed from its bytes
// as a person would: accented letters between letters, box-drawing runs, Windows punctuation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pack/reading/document_source.h"

namespace selfdoc {

struct EncodingGuess {
    Encoding encoding = Encoding::cp1252;  // cp1252 or cp437
    std::string reason;
    size_t boxDrawing = 0;  // bytes of code page 437 lines and blocks beside others of them
};

EncodingGuess guessSingleByteEncoding(std::string_view input);

}  // namespace selfdoc
