// Read access to the document image in the data space, and its validation.
#include "document/document_image.h"

namespace selfdoc {

namespace {

// A line ends with CR LF, two bytes at least after its start.
ImageProblem checkLineEnd(const DocumentImage& image, uint32_t start, uint32_t end) {
    if (end < start + 2) return ImageProblem::entriesOutOfOrder;
    if (image.byteAt(uint16_t(end - 2)) != CR || image.byteAt(uint16_t(end - 1)) != LF)
        return ImageProblem::lineWithoutCrLf;
    return ImageProblem::none;
}

}  // namespace

uint32_t lineBreaksIn(const uint8_t* from, uint32_t count) {
    uint32_t total = 0;
    for (const uint8_t* const end = from + count; from != end; ++from) total += *from == CR || *from == LF;
    return total;
}

// Walks from the line's start because only its CR marks where it ends. For a line "ab", p = 1
// gives the address of b and p = 2 gives nothing. Line i must have a CR, as validateImage ensures
// for i below lineCount - 1.
std::optional<uint16_t> lineByteAddress(const DocumentImage& image, int16_t i, int32_t p) {
    uint16_t address = image.lineStart(i);
    for (int32_t k = 0; k < p; ++k, ++address)
        if (image.byteAt(address) == CR) return std::nullopt;
    // The loop tests only the bytes before p, so byte p itself may still be the CR.
    if (image.byteAt(address) == CR) return std::nullopt;
    return address;
}

ImageProblem validateImage(const DocumentImage& image, LineBreakCount countLineBreaks) {
    if (image.byteAt(versionAddress) != imageFormatVersion) return ImageProblem::noDocument;
    const int16_t lineCount = image.lineCount();
    if (lineCount < 1) return lineCount == 0 ? ImageProblem::noDocument : ImageProblem::badLineCount;

    const uint32_t textEnd = uint32_t(textAddress) + image.textLength();
    if (textEnd > dataSpaceSize) return ImageProblem::textTooLong;
    const uint32_t table = image.tableAddress();
    if (table < textEnd || table + 2u * uint32_t(lineCount) > dataSpaceSize)
        return ImageProblem::tableOutsideSpace;

    if (image.lineStart(0) != textAddress) return ImageProblem::badFirstEntry;
    if (image.lineStart(int16_t(lineCount - 1)) != textEnd) return ImageProblem::badLastEntry;
    // The table lies inside the space (checked above): its entries are read in place, in turn.
    const uint8_t* entry = image.space() + table;
    uint32_t start = textAddress;
    for (int16_t i = 1; i < lineCount; ++i) {
        entry += 2;
        const uint32_t end = uint32_t(entry[0] | entry[1] << 8);
        if (const ImageProblem problem = checkLineEnd(image, start, end); problem != ImageProblem::none) return problem;
        start = end;
    }
    // The lines cover the text end to end, so it holds no CR or LF but their ends' exactly when
    // it holds two for each line.
    if (countLineBreaks(image.text(), image.textLength()) != 2u * uint32_t(lineCount - 1))
        return ImageProblem::strayLineBreak;
    return ImageProblem::none;
}

const char* describeImageProblem(ImageProblem problem) {
    switch (problem) {
    case ImageProblem::none: return "the image is sound";
    case ImageProblem::noDocument: return "this viewer carries no document (make one with selfdoc-pack)";
    case ImageProblem::textTooLong: return "the text runs past the end of the data space";
    case ImageProblem::badLineCount: return "the line count is negative";
    case ImageProblem::tableOutsideSpace: return "the line table lies outside the data space or over the text";
    case ImageProblem::badFirstEntry: return "the line table does not start at the text";
    case ImageProblem::badLastEntry: return "the line table does not end at the end of the text";
    case ImageProblem::entriesOutOfOrder: return "the line table's entries are out of order";
    case ImageProblem::lineWithoutCrLf: return "a line does not end with CR LF";
    case ImageProblem::strayLineBreak: return "a line holds a CR or LF before its end";
    }
    // Reached only by a value outside the enumerators.
    return "the image is damaged";
}

}  // namespace selfdoc
