// Makes DOS viewers: .COM programs whose one 64 KB segment holds the code, the document image and the stack.
#include "pack/dos_target.h"

#include <algorithm>
#include <cstdio>

#include "document/carried_space.h"
#include "document/document_image.h"
#include "document/image_format.h"
#include "pack/space_marker.h"
#include "pack/viewer_binary.h"

namespace selfdoc {

namespace {

constexpr uint32_t programAddress = 0x100;
constexpr uint32_t segmentSize = 0x10000;
constexpr size_t limitRecordLength = 2;
// DOS loads a .COM program whole into one segment, behind the PSP and below the stack word.
constexpr size_t largestProgram = segmentSize - programAddress - 2;

// The image as the file carries it, its first `used` bytes without the header area's zeros.
std::vector<uint8_t> carriedForm(const std::vector<uint8_t>& image, size_t used) {
    // Joins three pieces: the start up to the title's carried place, the title field, and
    // everything from the text length word to the end of the line table. The gaps between them are
    // dropped, so spaceOf must use the same three boundaries. used counts from the start of the
    // full image, not from the start of the text.
    std::vector<uint8_t> carried(image.begin(), image.begin() + carriedTitleOffset);
    carried.insert(carried.end(), image.begin() + titleAddress, image.begin() + titleAddress + titleLength);
    carried.insert(carried.end(), image.begin() + textLengthAddress, image.begin() + long(used));
    return carried;
}

// The whole space of a carried form, zeros put back where it leaves them out and past its end.
std::vector<uint8_t> spaceOf(const std::vector<uint8_t>& carried) {
    std::vector<uint8_t> space(dataSpaceSize, 0);
    const auto part = [&](size_t from, size_t end, size_t address) {
        // A file may end inside a piece or before it: the end is clipped to what is there, and a
        // piece that starts past the file is skipped, leaving its zeros.
        end = std::min(end, carried.size());
        if (from < end) std::copy(carried.begin() + long(from), carried.begin() + long(end), space.begin() + long(address));
    };
    part(0, carriedTitleOffset, markerAddress);
    part(carriedTitleOffset, carriedHeaderOffset, titleAddress);
    // The length is capped at the room from textLengthAddress to the end of the space, so a long
    // file cannot write past the buffer; further bytes are ignored.
    part(carriedHeaderOffset, carriedHeaderOffset + dataSpaceSize - textLengthAddress, textLengthAddress);
    return space;
}

// Pads to four digits, so 256 gives "0100h", the notation the messages use for segment addresses.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04Xh", unsigned(value));
    return text;
}

// States the same limit twice: as segment bytes needed against bytes free, and as text bytes plus
// 2 per line against dosTextCapacity. The two agree because both count the header and the extra
// table entry for the end of the text.
std::string tooLargeFor(const DosLayout& layout, const DocumentImage& document) {
    // The stored count has one entry more than there are lines.
    const size_t lines = size_t(document.lineCount()) - 1;
    const size_t used = imageSizeFor(document.textLength(), document.lineCount());
    return "the document is too large for the DOS viewer: " + std::to_string(document.textLength()) + " bytes in " +
           std::to_string(lines) + " lines need " + std::to_string(used) + " bytes of its segment from " +
           hex(layout.spaceAddress) + " on, and " + std::to_string(layout.documentLimit - layout.spaceAddress) +
           " are free there below " + hex(layout.documentLimit) + " (the program takes " +
           std::to_string(layout.spaceAddress - programAddress) + " bytes from 0100h, its variables and stack " +
           std::to_string(segmentSize - layout.documentLimit) +
           " up to FFFFh): text bytes + 2 x lines must not exceed " + std::to_string(dosTextCapacity(layout));
}

}  // namespace

// Checks in an order that makes each later read valid: file size, marker, header length, format
// version, then the limit word. The other functions here rely on the layout it returns and do not
// repeat these checks.
Result<DosLayout> findDosLayout(const std::vector<uint8_t>& viewer) {
    if (viewer.size() > largestProgram)
        return PackError{"not a selfdoc DOS viewer: its " + std::to_string(viewer.size()) +
                         " bytes are more than a .COM program can hold"};
    // The first marker is the viewer's; any later one is part of the document it carries.
    const auto at = std::search(viewer.begin(), viewer.end(), dataSpaceMarker.begin(), dataSpaceMarker.end());
    if (at == viewer.end()) return PackError{"not a selfdoc DOS viewer: it holds no data space"};
    const size_t offset = size_t(at - viewer.begin());
    // The first test keeps the reads at offset - 2 and offset - 1 inside the file; the second
    // ensures that the whole carried header, with its version byte, is present.
    if (offset < limitRecordLength || viewer.size() - offset < carriedOffsetOf(textAddress))
        return PackError{"not a usable selfdoc DOS viewer: its data space is cut short"};
    if (viewer[offset + versionAddress] != imageFormatVersion)
        return PackError{"not a usable selfdoc DOS viewer: its data space has format " +
                         std::to_string(viewer[offset + versionAddress]) + ", this tool writes " +
                         std::to_string(imageFormatVersion)};
    DosLayout layout;
    layout.spaceOffset = offset;
    // File offset 0 is loaded at 0100h, so a marker at offset 1000h lies at 1100h in the segment.
    layout.spaceAddress = uint32_t(programAddress + offset);
    // The word is stored low byte first: bytes 00h F0h give F000h.
    layout.documentLimit = uint32_t(viewer[offset - 2] | viewer[offset - 1] << 8);
    // Requires room for the header and the single table word of an empty text. This also keeps the
    // subtraction in dosTextCapacity from going below zero; at the exact minimum the capacity is
    // 0.
    if (layout.documentLimit < layout.spaceAddress + textAddress + 2)
        return PackError{"not a usable selfdoc DOS viewer: it leaves no room for a document"};
    return layout;
}

// Expects a layout that findDosLayout returned, since the subtraction is unsigned. With the space
// at 1100h and the limit at F000h, DF00h (57088) bytes are free, less the header and the last
// table word.
size_t dosTextCapacity(const DosLayout& layout) {
    // The image is textAddress + text + 2 x (lines + 1) bytes.
    return layout.documentLimit - layout.spaceAddress - textAddress - 2;
}

Result<std::vector<uint8_t>> packDosViewer(const std::vector<uint8_t>& viewer, const std::vector<uint8_t>& image) {
    const Result<DosLayout> found = findDosLayout(viewer);
    if (!found) return found.error();
    const DosLayout& layout = *found;
    // Must come before the header is read through DocumentImage and before carriedForm copies by
    // fixed addresses.
    if (image.size() != dataSpaceSize)
        return PackError{"not a document image: it holds " + std::to_string(image.size()) +
                         " bytes, not a whole data space"};
    const DocumentImage document(image.data());
    const size_t used = imageSizeFor(document.textLength(), document.lineCount());
    // Compares the full image, not the shorter carried form, because the zeros take up room again
    // once the viewer spreads it out. Ending exactly at the limit is allowed, as the limit is the
    // first address not available.
    if (layout.spaceAddress + used > layout.documentLimit) return PackError{tooLargeFor(layout, document)};
    // Keeps everything before the marker, including the limit word, and drops any document the
    // viewer already carried. The result can therefore serve as the viewer for another packing.
    std::vector<uint8_t> program(viewer.begin(), viewer.begin() + long(layout.spaceOffset));
    const std::vector<uint8_t> carried = carriedForm(image, used);
    program.insert(program.end(), carried.begin(), carried.end());
    return program;
}

Result<std::vector<uint8_t>> dosCarriedSpace(const std::vector<uint8_t>& viewer) {
    const Result<DosLayout> layout = findDosLayout(viewer);
    if (!layout) return layout.error();
    // Everything from the marker to the end of the file is taken as the carried form; soundSpace
    // then decides whether the rebuilt space is returned or an error.
    return soundSpace(spaceOf(std::vector<uint8_t>(viewer.begin() + long(layout->spaceOffset), viewer.end())));
}

}  // namespace selfdoc
