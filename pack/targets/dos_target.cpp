// Makes DOS viewers: the code in the program's segment, the document image in a 64 KB segment of its
// own; a .COM program, or the same bytes behind an MZ header when they are more than a .COM can hold.
#include "pack/targets/dos_target.h"

#include <algorithm>

#include "document/carried_space.h"
#include "document/document_image.h"
#include "document/image_format.h"
#include "document/line_table.h"
#include "pack/image/space_marker.h"
#include "pack/targets/viewer_binary.h"

namespace selfdoc {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t programAddress = 0x100;
constexpr uint32_t paragraph = 16;
constexpr uint32_t segmentParagraphs = 0x1000;
// DOS loads a .COM program whole into one segment, behind the PSP and below the stack word.
constexpr size_t largestCom = 0x10000 - programAddress - 2;
// An MZ program of this tool: no relocations, so a header of two paragraphs.
constexpr size_t exeHeaderLength = 2 * paragraph;
// DOS puts an MZ program's first byte at the PSP's segment + 10h; a segment of FFF0h in the
// header gives the PSP's own, so the code runs at 0100h as in a .COM program.
constexpr uint16_t pspSegment = 0xFFF0;

uint16_t wordAt(const Bytes& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// An MZ header as this tool writes it, not just any: other programs (of other systems too)
// begin with MZ.
bool isExe(const Bytes& viewer) {
    return viewer.size() >= exeHeaderLength && viewer[0] == 'M' && viewer[1] == 'Z' &&
           wordAt(viewer, 8) == exeHeaderLength / paragraph && wordAt(viewer, 6) == 0 &&
           wordAt(viewer, 0x14) == programAddress && wordAt(viewer, 0x16) == pspSegment;
}

// The program as a .COM holds it: an MZ viewer without its header.
Bytes programOf(const Bytes& viewer) {
    if (!isExe(viewer)) return viewer;
    return Bytes(viewer.begin() + long(exeHeaderLength), viewer.end());
}

// The MZ header for `program`: its load module, run at FFF0h:0100h, with the memory the data
// segment needs past it.
Bytes exeHeaderFor(const Bytes& program, size_t spaceOffset) {
    const size_t fileLength = exeHeaderLength + program.size();
    const size_t moduleParagraphs = (program.size() + paragraph - 1) / paragraph;
    const size_t dataParagraph = (programAddress + spaceOffset) / paragraph;
    const size_t neededParagraphs = dataParagraph + segmentParagraphs - programAddress / paragraph - moduleParagraphs;
    const uint16_t fields[] = {
        uint16_t('M' | 'Z' << 8),
        uint16_t(fileLength % 512),            // bytes in the last 512-byte page
        uint16_t((fileLength + 511) / 512),    // pages
        0,                                     // relocations
        uint16_t(exeHeaderLength / paragraph),
        uint16_t(neededParagraphs),            // memory past the load module, least
        uint16_t(neededParagraphs),            // and most
        pspSegment,                            // SS, start-up moves the stack at once
        uint16_t(programAddress),              // SP
        0,                                     // checksum
        uint16_t(programAddress),              // IP
        pspSegment,                            // CS
        0x1C,                                  // relocation table
        0,                                     // overlay
    };
    Bytes header(exeHeaderLength, 0);
    for (size_t k = 0; k < std::size(fields); ++k) {
        header[2 * k] = uint8_t(fields[k] & 0xFF);
        header[2 * k + 1] = uint8_t(fields[k] >> 8);
    }
    return header;
}

// The image as the file carries it: without the header area's zeros, up to the text's end.
Bytes carriedForm(const Bytes& image, size_t textEnd) {
    Bytes carried(image.begin(), image.begin() + carriedTitleOffset);
    carried.insert(carried.end(), image.begin() + titleAddress, image.begin() + titleAddress + titleLength);
    carried.insert(carried.end(), image.begin() + textLengthAddress, image.begin() + long(textEnd));
    return carried;
}

// The whole space of a carried form, zeros put back where it leaves them out and past its end,
// and the line table rebuilt.
Bytes spaceOf(const Bytes& carried) {
    Bytes space(dataSpaceSize, 0);
    const auto part = [&](size_t from, size_t end, size_t address) {
        end = std::min(end, carried.size());
        if (from < end) std::copy(carried.begin() + long(from), carried.begin() + long(end), space.begin() + long(address));
    };
    part(0, carriedTitleOffset, markerAddress);
    part(carriedTitleOffset, carriedHeaderOffset, titleAddress);
    part(carriedHeaderOffset, carriedHeaderOffset + dataSpaceSize - textLengthAddress, textLengthAddress);
    rebuildLineTable(space.data());
    return space;
}

std::string tooLargeFor(const DocumentImage& document) {
    const size_t lines = size_t(document.lineCount()) - 1;
    return "the document is too large for the DOS viewer: " + std::to_string(document.textLength()) + " bytes in " +
           std::to_string(lines) + " lines; text bytes + 2 x lines must not exceed " +
           std::to_string(dosTextCapacity());
}

}  // namespace

Result<DosLayout> findDosLayout(const Bytes& viewer) {
    const Bytes program = programOf(viewer);
    if (!isExe(viewer) && program.size() > largestCom)
        return PackError{"not a selfdoc DOS viewer: its " + std::to_string(program.size()) +
                         " bytes are more than a .COM program can hold"};
    // The first marker is the viewer's; any later one is part of the document it carries.
    const auto at = std::search(program.begin(), program.end(), dataSpaceMarker.begin(), dataSpaceMarker.end());
    if (at == program.end()) return PackError{"not a selfdoc DOS viewer: it holds no data space"};
    const size_t offset = size_t(at - program.begin());
    if (program.size() - offset < carriedOffsetOf(textAddress))
        return PackError{"not a usable selfdoc DOS viewer: its data space is cut short"};
    if (program[offset + versionAddress] != imageFormatVersion)
        return PackError{"not a usable selfdoc DOS viewer: its data space has format " +
                         std::to_string(program[offset + versionAddress]) + ", this tool writes " +
                         std::to_string(imageFormatVersion)};
    return DosLayout{offset};
}

size_t dosTextCapacity() {
    // The image is textAddress + text + 2 x (lines + 1) bytes, all of the data segment.
    return documentCapacity - 2;
}

Result<Bytes> packDosViewer(const Bytes& viewer, const Bytes& image) {
    const Result<DosLayout> layout = findDosLayout(viewer);
    if (!layout) return layout.error();
    if (image.size() != dataSpaceSize)
        return PackError{"not a document image: it holds " + std::to_string(image.size()) +
                         " bytes, not a whole data space"};
    const DocumentImage document(image.data());
    const size_t used = imageSizeFor(document.textLength(), document.lineCount());
    if (used > dataSpaceSize) return PackError{tooLargeFor(document)};
    const Bytes stub = programOf(viewer);
    Bytes program(stub.begin(), stub.begin() + long(layout->spaceOffset));
    const Bytes carried = carriedForm(image, textAddress + document.textLength());
    program.insert(program.end(), carried.begin(), carried.end());
    if (program.size() <= largestCom) return program;
    Bytes exe = exeHeaderFor(program, layout->spaceOffset);
    exe.insert(exe.end(), program.begin(), program.end());
    return exe;
}

Result<Bytes> dosCarriedSpace(const Bytes& viewer) {
    const Result<DosLayout> layout = findDosLayout(viewer);
    if (!layout) return layout.error();
    const Bytes program = programOf(viewer);
    return soundSpace(spaceOf(Bytes(program.begin() + long(layout->spaceOffset), program.end())));
}

bool isDosExe(const Bytes& viewer) { return isExe(viewer); }

}  // namespace selfdoc
