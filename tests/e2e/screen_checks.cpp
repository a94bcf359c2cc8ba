// Checks of a run of screen cells: their glyphs and palette colours, with one message for all misses.
#include "tests/e2e/screen_checks.h"

namespace selfdoc::e2e {

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    for (size_t k = 0; k < utf8.size();) {
        const auto lead = uint8_t(utf8[k]);
        // The lead byte alone gives the length: 0xC3 is below 0xE0, so two bytes. Malformed input
        // is not rejected, only decoded to some other code point.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves just the lead byte's payload bits: for two bytes 0x7F >> 2 is 0x1F, so
        // C3 A9 gives 3 << 6 | 0x29, which is U+00E9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The bound keeps a sequence cut off at the end from reading past the text.
        for (int i = 1; i < length && k + size_t(i) < utf8.size(); ++i) c = c << 6 | (uint8_t(utf8[k + size_t(i)]) & 0x3F);
        out += c;
        k += size_t(length);
    }
    return out;
}

::testing::AssertionResult cellsShow(const Terminal& t, int row, int column, std::string_view utf8, int foreground,
                                     int background) {
    std::string misses;
    int missCount = 0;
    constexpr int missesShown = 8;
    int at = column;
    for (const char32_t wanted : decodeUtf8(utf8)) {
        const Cell got = t.cell(row, at);
        const bool blankWanted = wanted == U' ';
        // A cell with code point 0 counts as blank, the same as one holding a space.
        const bool blankGot = got.codePoint == 0 || got.codePoint == U' ';
        std::string what;
        if (blankWanted ? !blankGot : got.codePoint != wanted) what += " glyph " + got.utf8();
        if (!blankWanted && !got.foreground.isPalette(foreground)) what += " foreground " + got.foreground.describe();
        if (!got.background.isPalette(background)) what += " background " + got.background.describe();
        // Misses beyond the eighth are still counted, for the closing line of the message, but not
        // listed.
        if (!what.empty() && ++missCount <= missesShown) {
            Cell expected;
            expected.codePoint = wanted;
            misses += "\n  column " + std::to_string(at) + " (want '" + expected.utf8() + "'):" + what;
        }
        ++at;
    }
    if (missCount == 0) return ::testing::AssertionSuccess();
    if (missCount > missesShown) misses += "\n  and " + std::to_string(missCount - missesShown) + " cells more";
    return ::testing::AssertionFailure() << "row " << row << " from column " << column << ", wanted palette "
                                         << foreground << " on " << background << misses << "\nscreen:\n"
                                         << t.screenText();
}

::testing::AssertionResult rowShows(const Terminal& t, int row, std::string_view utf8, int foreground, int background) {
    std::string padded(utf8);
    const size_t cells = decodeUtf8(utf8).size();
    // Padding is measured in code points, not bytes: an accented letter takes two bytes but one
    // cell.
    if (cells < size_t(t.columns())) padded.append(size_t(t.columns()) - cells, ' ');
    return cellsShow(t, row, 0, padded, foreground, background);
}

std::string statusPosition(const Terminal& t) {
    // The status is on row 24 counted from 0, so the screen needs at least 25 rows before that row
    // may be read.
    if (t.rows() < 25) return "";
    const std::string row = t.rowText(24);
    const size_t at = row.find(",Row=");
    if (!row.starts_with("Esc=Quit,") || at == std::string::npos) return "";
    // Steps over the comma and takes the 16 characters of a position such as Row=0012,Col=021.
    return row.substr(at + 1, 16);
}

}  // namespace selfdoc::e2e
