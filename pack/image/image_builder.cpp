// Builds a document image (the viewer's 64 KB data space) from code page 437 text.
#include "pack/image/image_builder.h"

#include <algorithm>

#include "document/document_image.h"
#include "pack/image/space_marker.h"

namespace selfdoc {

namespace {

// Stores the low byte first, so 1234h becomes 34h 12h. Bits above the sixteenth are dropped
// silently, which is why buildImage checks the sizes before it writes any word.
void putWord(std::vector<uint8_t>& space, size_t address, size_t value) {
    space[address] = uint8_t(value & 0xFF);
    space[address + 1] = uint8_t(value >> 8 & 0xFF);
}

// lines is the count without the end entry. Each limit is named only when it is passed, which also
// keeps the subtraction from wrapping.
std::string tooLarge(std::string_view text, size_t lines) {
    const size_t use = documentUse(text);
    std::string message = "the document is too large: " + std::to_string(text.size()) + " bytes of text in " +
                          std::to_string(lines) + (lines == 1 ? " line" : " lines") + " need " +
                          std::to_string(use) + " bytes (the text, 2 a line and 2 more for the line table); " +
                          "the data space holds " + std::to_string(documentCapacity);
    if (use > documentCapacity) message += ", " + std::to_string(use - documentCapacity) + " too few";
    if (lines > size_t(maxLineCount - 1))
        message += "; and at most " + std::to_string(maxLineCount - 1) + " lines fit the line table";
    return message;
}

}  // namespace

// Counts line feeds, so a last line without one is not counted; the text is expected to end each
// line with CR LF.
size_t countLines(std::string_view text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// The bytes a text takes beyond the fixed header: its own size plus 2 for each line and 2 for the
// end entry. An empty text uses 2.
size_t documentUse(std::string_view text) { return imageSizeFor(text.size(), countLines(text) + 1) - textAddress; }

Result<std::vector<uint8_t>> buildImage(std::string_view text, std::string_view title) {
    // Also protects the centring below, where titleLength - title.size() would wrap for a longer
    // title.
    if (title.size() > titleLength)
        return PackError{"the title is " + std::to_string(title.size()) + " bytes; at most " +
                         std::to_string(titleLength) + " fit on the title row"};
    // Offsets of the line starts, closed by the end of the text: "A\r\nB\r\n" gives 0, 3 and 6, so
    // lineCount is 3 for 2 lines. An empty text still has the entry 0.
    std::vector<size_t> starts;
    starts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    const size_t lineCount = starts.size();
    // The writes below do not check their bounds, so this test is what keeps the text and table
    // inside the space.
    if (imageSizeFor(text.size(), lineCount) > dataSpaceSize || lineCount > size_t(maxLineCount))
        return PackError{tooLarge(text, lineCount - 1)};

    std::vector<uint8_t> space(dataSpaceSize, 0);
    std::copy(dataSpaceMarker.begin(), dataSpaceMarker.end(), space.begin() + markerAddress);
    space[versionAddress] = imageFormatVersion;
    // Centres the title among zeros; an odd remainder goes to the right, so 5 spare bytes leave 2
    // before it and 3 after.
    const size_t pad = (titleLength - title.size()) / 2;
    std::copy(title.begin(), title.end(), space.begin() + titleAddress + long(pad));
    const size_t table = textAddress + text.size();
    putWord(space, textLengthAddress, text.size());
    putWord(space, lineCountAddress, lineCount);
    putWord(space, tableAddressAddress, table);
    std::copy(text.begin(), text.end(), space.begin() + textAddress);
    // The table holds addresses in the data space, not offsets in the text. For a text that ends
    // in a line feed, the last entry equals the table's own address.
    for (size_t i = 0; i < lineCount; ++i) putWord(space, table + 2 * i, textAddress + starts[i]);
    // The finished image is checked as a reader would see it, so an image that fails validation is
    // returned as an error and not as a space.
    const ImageProblem problem = validateImage(DocumentImage(space.data()));
    if (problem != ImageProblem::none) return PackError{describeImageProblem(problem)};
    return space;
}

// Takes the length from the header instead of stopping at a zero, so zero bytes within the text
// are kept.
std::string extractText(const std::vector<uint8_t>& space) {
    const DocumentImage image(space.data());
    return std::string(reinterpret_cast<const char*>(image.text()), image.textLength());
}

// Undoes the centring by trimming zeros at both ends, while zeros inside the title stay. A field
// of nothing but zeros gives an empty title.
std::string extractTitle(const std::vector<uint8_t>& space) {
    std::string_view line(reinterpret_cast<const char*>(space.data()) + titleAddress, titleLength);
    const size_t first = line.find_first_not_of('\0');
    if (first == std::string_view::npos) return {};
    const size_t last = line.find_last_not_of('\0');
    return std::string(line.substr(first, last - first + 1));
}

}  // namespace selfdoc
