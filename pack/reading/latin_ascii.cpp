// ASCII spellings of Latin letters by ICU's Latin-ASCII transform (ø as o, Ł as L, ß as ss).
#include "pack/reading/latin_ascii.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace selfdoc {

namespace {

// Made on first use, so that a text ICU has nothing to do for never loads its data.
icu::Transliterator* transform() {
    static const std::unique_ptr<icu::Transliterator> latinAscii = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return latinAscii.get();
}

bool isPrintableAscii(const std::string& text) {
    for (const char b : text)
        if (b < 0x20 || b > 0x7E) return false;
    return !text.empty();
}

}  // namespace

std::optional<std::string> latinAsciiSpelling(char32_t character) {
    icu::Transliterator* latinAscii = transform();
    if (latinAscii == nullptr || character < 0x80) return std::nullopt;
    icu::UnicodeString text{UChar32(character)};
    latinAscii->transliterate(text);
    std::string spelling;
    text.toUTF8String(spelling);
    // Fractions come with a space before them, for "1 1/3".
    while (!spelling.empty() && spelling.front() == ' ') spelling.erase(0, 1);
    return isPrintableAscii(spelling) ? std::optional<std::string>(spelling) : std::nullopt;
}

}  // namespace selfdoc
