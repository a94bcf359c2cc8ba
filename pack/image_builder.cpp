// Builds a document image (the viewer's 64 KB data space) from code page 437 text.
#include "pack/image_builder.h"

#include <array>

#include "document/document_image.h"
#include "document/image_format.h"

namespace selfdoc {

namespace {

// Copied whole to markerAddress by buildImage.
constexpr std::array<uint8_t, markerLength> marker{SELFDOC_DATA_SPACE_MARKER};

// Stores the low byte first: 0x1234 at address 10 puts 0x34 at 10 and 0x12 at 11. Bits above the
// low 16 are dropped silently, so buildImage must have checked the sizes before it calls this.
void putWord(std::vector<uint8_t>& space, size_t address, size_t value) {
    space[address] = uint8_t(value & 0xFF);
    space[address + 1] = uint8_t(value >> 8 & 0xFF);
}

}  // namespace

std::string normaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Takes the LF along with its CR, or CR LF would become two line ends. "a CR CR LF b"
            // still gives two: the lone CR, then the pair.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    // Closes a last line left open; empty text stays empty and gains no line.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

std::vector<uint8_t> buildImage(std::string_view text, std::string_view title, ImageError& error) {
    if (title.size() > titleLength) {
        error.message = "the title is " + std::to_string(title.size()) + " bytes; at most 80 fit on the title row";
        return {};
    }
    // Offsets into text where lines begin, plus one entry past the last LF. "ab CR LF cd CR LF"
    // gives 0, 4 and 8, so lineCount is 3 for two lines.
    std::vector<size_t> starts;
    starts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    const size_t lineCount = starts.size();
    const size_t size = imageSizeFor(text.size(), lineCount);
    // Must come before any word is written: past this point addresses and counts are taken to fit
    // the space and their 16-bit words.
    if (size > dataSpaceSize || lineCount > size_t(maxLineCount)) {
        error.message = "the document is too large: " + std::to_string(text.size()) + " bytes in " +
                        std::to_string(lineCount - 1) + " lines need " + std::to_string(size) +
                        " bytes of the data space, which holds " + std::to_string(dataSpaceSize) +
                        " (text bytes + 2 x lines must not exceed " + std::to_string(dataSpaceSize - textAddress - 2) +
                        ", lines at most " + std::to_string(maxLineCount - 1) + ")";
        return {};
    }

    std::vector<uint8_t> space(dataSpaceSize, 0);
    std::copy(marker.begin(), marker.end(), space.begin() + markerAddress);
    space[versionAddress] = imageFormatVersion;
    // Centres the title between NULs, with the odd one on the right: 5 bytes in 80 leave 37 before
    // and 38 after.
    const size_t pad = (titleLength - title.size()) / 2;
    std::copy(title.begin(), title.end(), space.begin() + titleAddress + long(pad));
    const size_t table = textAddress + text.size();
    putWord(space, textLengthAddress, text.size());
    putWord(space, lineCountAddress, lineCount);
    putWord(space, tableAddressAddress, table);
    std::copy(text.begin(), text.end(), space.begin() + textAddress);
    // Table entries are addresses in the data space, not offsets into the text, hence textAddress
    // is added to each.
    for (size_t i = 0; i < lineCount; ++i) putWord(space, table + 2 * i, textAddress + starts[i]);
    const ImageProblem problem = validateImage(DocumentImage(space.data()));
    if (problem != ImageProblem::none) {
        error.message = describeImageProblem(problem);
        return {};
    }
    return space;
}

// Takes the length from the image itself without checking it, so the space must be validated
// first. The bytes are copied as they are, CR LF included.
std::string extractText(const std::vector<uint8_t>& space) {
    const DocumentImage image(space.data());
    return std::string(reinterpret_cast<const char*>(image.text()), image.textLength());
}

}  // namespace selfdoc
