// The in-memory screen as strings the tests compare: a row's text, its attributes in hex.
#include "tests/support/screen_text.h"

namespace selfdoc::test {

namespace {

// Turns rows of a screen buffer into plain strings, one character per cell for text and two hex
// digits per cell for attributes. Expected attribute strings go through the same hex helper as
// those read from a screen, so both sides of a comparison share one format.
void appendHex(std::string& out, uint8_t attribute) {
    static const char digits[] = "0123456789ABCDEF";
    // High half first: 0x1F becomes "1", then "F".
    out += digits[attribute >> 4];
    out += digits[attribute & 15];
}

}  // namespace

std::string rowText(const VideoBuffer& screen, int row) {
    std::string out;
    for (int column = 0; column < screenColumns; ++column) {
        const uint8_t c = screen.at(uint8_t(row), uint8_t(column)).character;
        out += c == 0 ? ' ' : char(c);
    }
    return out;
}

// The text must not exceed screenColumns, since the blank count is their difference.
std::string paddedRow(const std::string& text) { return text + std::string(screenColumns - text.size(), ' '); }

std::string rowAttributes(const VideoBuffer& screen, int row) {
    std::string out;
    for (int column = 0; column < screenColumns; ++column) appendHex(out, screen.at(uint8_t(row), uint8_t(column)).attribute);
    return out;
}

std::string attributeText(const std::vector<uint8_t>& attributes) {
    std::string out;
    for (const uint8_t a : attributes) appendHex(out, a);
    return out;
}

std::string attributeRun(int count, uint8_t attribute) { return attributeText(std::vector<uint8_t>(size_t(count), attribute)); }

// The top left cell of the range is the reference. The result is an int so that -1 stays apart
// from the attributes 0 to 255.
int uniformAttribute(const VideoBuffer& screen, int first, int last) {
    const int a = screen.at(uint8_t(first), 0).attribute;
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < screenColumns; ++column)
            if (screen.at(uint8_t(row), uint8_t(column)).attribute != a) return -1;
    return a;
}

}  // namespace selfdoc::test
