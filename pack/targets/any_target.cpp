// Makes viewers for every machine in one file. From its start:
//   0000h  the MZ header, to the shell the assignment of a quoted string (any_header.h)
//   0042h  the shell script, ending in `exit` (any_script.h); the Windows program's PE headers,
//          pointed at from 003Ch, up to a multiple of 200h
//          the Linux viewers' bytes after their data spaces, as far as they fit below 1240h,
//          and the DOS relocation table where it fits too
//   1240h  the DOS program as the MZ load module, the document in its own carried form; the DOS
//          relocation table if it did not fit above (after the script instead, where this lies
//          past 64 KB)
//          the Windows program's sections, each at a multiple of 200h, but its data space's
//          the document image, used part only: the raw data of the Windows data space's
//          section, the rest of which the loader makes zeros; and the Linux viewers' data
//          space, the rest of which the script writes as zeros
//          the x86-64 viewer before its data space, gzipped, and after it (if not placed
//          above), then the aarch64 one's
#include "pack/targets/any_target.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "document/image_format.h"
#include "pack/image/space_marker.h"
#include "pack/targets/any_header.h"
#include "pack/targets/any_script.h"
#include "pack/targets/dos_target.h"
#include "pack/targets/gzip.h"
#include "pack/targets/pe_image.h"
#include "pack/targets/viewer_binary.h"

namespace selfdoc {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t fileAlignment = 0x200, paragraph = 16;
constexpr size_t relocationTableLength = size_t(anyRelocationCount) * 4;
constexpr size_t dosExeHeaderLength = 2 * paragraph;
// A DOS viewer's code runs at 0100h of the PSP's segment; its data segment begins at the paragraph
// in which its carried form was loaded and takes 64 KB (pack/targets/dos_target.cpp).
constexpr size_t programAddress = 0x100, segmentParagraphs = 0x1000;

size_t alignedUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

void padTo(Bytes& file, size_t length) { file.resize(std::max(file.size(), length), 0); }

// The image up to its last byte that is not zero: the space is that and zeros.
size_t usedLength(const Bytes& image) {
    size_t length = image.size();
    while (length > 0 && image[length - 1] == 0) --length;
    return length;
}

// The Windows program's section that holds its data space and nothing else.
std::optional<PeSection> dataSpaceSection(const PeLayout& layout, size_t space) {
    for (const PeSection& section : layout.sections)
        if (section.rawSize != 0 && section.rawPointer == space && section.virtualSize == dataSpaceSize)
            return section;
    return std::nullopt;
}

struct WindowsParts {
    Bytes program;  // the stub, its data space not yet filled
    PeLayout layout;
    PeSection space;
};

Result<WindowsParts> windowsParts(const Bytes& windows) {
    const std::optional<PeLayout> layout = readPeLayout(windows);
    if (!layout) return PackError{"the Windows viewer is no x86-64 Windows program whose headers hold together"};
    if (layout->fileOffsetsElsewhere || layout->fileAlignment != fileAlignment)
        return PackError{"the Windows viewer keeps parts the joined file cannot move (symbols, a signature, "
                         "debug data, or another file alignment)"};
    const Result<size_t> space = findDataSpace(windows);
    if (!space) return about("the Windows viewer", space.error());
    const std::optional<PeSection> section = dataSpaceSection(*layout, *space);
    if (!section)
        return PackError{"the Windows viewer keeps its data space in a section with other data; build it with "
                         "the data space in a section of its own"};
    return WindowsParts{windows, *layout, *section};
}

Result<size_t> elfSpace(const Bytes& elf, const char* which) {
    const Result<size_t> space = findDataSpace(elf);
    if (!space) return about(std::string("the ") + which + " viewer", space.error());
    return space;
}

// The DOS viewer carrying the image, as the program a .COM holds.
Result<Bytes> dosProgram(const Bytes& dos, const Bytes& image) {
    Result<Bytes> program = packDosViewer(dos, image);
    if (!program) return program.error();
    if (isDosExe(*program)) (*program).erase((*program).begin(), (*program).begin() + long(dosExeHeaderLength));
    return program;
}

// Memory DOS must give past the load module: the data segment's 64 KB from where the carried form
// lies, less what the load module already covers.
uint32_t dosExtraParagraphs(const DosLayout& layout, size_t loadModule) {
    const size_t dataParagraph = (programAddress + layout.spaceOffset) / paragraph;
    const size_t needed = dataParagraph + segmentParagraphs - programAddress / paragraph;
    const size_t loaded = loadModule / paragraph;
    return uint32_t(needed > loaded ? needed - loaded : 0);
}

struct ElfSpace {
    const Bytes* elf;
    size_t space;
    Bytes packedPrefix;  // the bytes before the data space, gzipped
};

// Where each part goes, for PE headers of `headersLength` bytes.
struct AnyLayout {
    size_t headersLength = 0;
    size_t relocationsAt = 0;
    std::vector<uint32_t> sectionAt;  // raw data pointers, in the section table's order; 0: none
    SharedImage image;
    size_t imageStored = 0;  // the used part with zeros up to the file alignment
    ElfParts x86_64, aarch64;
};

// FNV-1a, 64 bits, of the viewer as the script rebuilds it.
std::string contentKey(const ElfSpace& elf, const Bytes& image, size_t used) {
    uint64_t hash = 0xcbf29ce484222325;
    const auto add = [&](uint8_t byte) { hash = (hash ^ byte) * 0x100000001b3; };
    for (size_t k = 0; k < elf.space; ++k) add((*elf.elf)[k]);
    for (size_t k = 0; k < dataSpaceSize; ++k) add(k < used ? image[k] : 0);
    for (size_t k = elf.space + dataSpaceSize; k < elf.elf->size(); ++k) add((*elf.elf)[k]);
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (int shift = 60; shift >= 0; shift -= 4) key += digits[(hash >> shift) & 0xF];
    return key;
}

ElfParts elfParts(const ElfSpace& elf) {
    ElfParts parts;
    parts.prefixLength = elf.packedPrefix.size();
    parts.suffixLength = elf.elf->size() - elf.space - dataSpaceSize;
    return parts;
}

// The ELF suffixes that fit between the PE headers and the DOS program go there; returns where
// the room left begins.
size_t placeSuffixesFirst(AnyLayout& layout, ElfParts& x86Parts, ElfParts& armParts) {
    size_t at = layout.headersLength;
    for (ElfParts* parts : {&x86Parts, &armParts})
        if (at + parts->suffixLength <= anyDosHeaderBytes) {
            parts->suffixAt = at;
            at += parts->suffixLength;
        }
    return at;
}

AnyLayout layOut(size_t headersLength, size_t dosLength, const WindowsParts& windows, const Bytes& image, size_t used,
                 const ElfSpace& x86, const ElfSpace& arm) {
    AnyLayout layout;
    layout.headersLength = headersLength;
    layout.x86_64 = elfParts(x86);
    layout.aarch64 = elfParts(arm);
    layout.x86_64.key = contentKey(x86, image, used);
    layout.aarch64.key = contentKey(arm, image, used);
    // The relocation table after them where it fits below the DOS program, else after that
    // where its 16-bit offset reaches, else in the header area after the script (relocationsAt
    // 0 till then).
    size_t gap = placeSuffixesFirst(layout, layout.x86_64, layout.aarch64);
    while (endsTheQuote(uint32_t(gap))) ++gap;
    size_t at = anyDosHeaderBytes + dosLength;
    while (endsTheQuote(uint32_t(at))) ++at;
    if (gap + relocationTableLength <= anyDosHeaderBytes) {
        layout.relocationsAt = gap;
    } else if (at + relocationTableLength <= 0x10000) {
        layout.relocationsAt = at;
        at += relocationTableLength;
    }
    for (const PeSection& section : windows.layout.sections) {
        if (section.rawSize == 0 || section.headerAt == windows.space.headerAt) {
            layout.sectionAt.push_back(0);
            continue;
        }
        at = alignedUp(at, fileAlignment);
        layout.sectionAt.push_back(uint32_t(at));
        at += section.rawSize;
    }
    layout.image.length = used;
    layout.imageStored = alignedUp(used, fileAlignment);
    layout.image.at = alignedUp(at, fileAlignment);
    at = layout.image.at + layout.imageStored;
    for (ElfParts* parts : {&layout.x86_64, &layout.aarch64}) {
        parts->prefixAt = at;
        at += parts->prefixLength;
        if (parts->suffixAt == 0) {
            parts->suffixAt = at;
            at += parts->suffixLength;
        }
    }
    return layout;
}

// The PE headers at `peAt`, their sections where the layout puts them.
void placePeHeaders(Bytes& file, size_t peAt, const WindowsParts& windows, const AnyLayout& layout) {
    const PeLayout& pe = windows.layout;
    std::copy(windows.program.begin() + long(pe.peAt), windows.program.begin() + long(pe.headersEnd),
              file.begin() + long(peAt));
    const auto moved = [&](size_t at) { return at - pe.peAt + peAt; };
    for (int k = 0; k < 4; ++k) file[moved(pe.sizeOfHeadersAt) + size_t(k)] = uint8_t(layout.headersLength >> (8 * k));
    for (size_t k = 0; k < pe.sections.size(); ++k) {
        PeSection section = pe.sections[k];
        section.headerAt = moved(section.headerAt);
        if (pe.sections[k].headerAt == windows.space.headerAt)
            movePeSection(file, section, uint32_t(layout.image.at), uint32_t(layout.imageStored));
        else if (section.rawSize != 0)
            movePeSection(file, section, layout.sectionAt[k], section.rawSize);
    }
}

// Copies `length` bytes of `from` at `at` in the file, which grows to hold them.
void put(Bytes& file, size_t at, const Bytes& from, size_t offset, size_t length) {
    padTo(file, at + length);
    std::copy_n(from.begin() + long(offset), length, file.begin() + long(at));
}

Bytes joined(const Bytes& header, const Bytes& script, size_t peAt, const Bytes& dos, const WindowsParts& windows,
             const Bytes& image, const ElfSpace& x86, const ElfSpace& arm, const AnyLayout& layout) {
    Bytes file(header.begin(), header.end());
    file.insert(file.end(), script.begin(), script.end());
    padTo(file, layout.headersLength);
    placePeHeaders(file, peAt, windows, layout);
    put(file, anyDosHeaderBytes, dos, 0, dos.size());
    for (size_t k = 0; k < windows.layout.sections.size(); ++k)
        if (layout.sectionAt[k] != 0)
            put(file, layout.sectionAt[k], windows.program, windows.layout.sections[k].rawPointer,
                windows.layout.sections[k].rawSize);
    put(file, layout.image.at, image, 0, layout.image.length);
    padTo(file, layout.image.at + layout.imageStored);
    for (const auto& [elf, parts] : {std::pair{&x86, &layout.x86_64}, std::pair{&arm, &layout.aarch64}}) {
        put(file, parts->prefixAt, elf->packedPrefix, 0, parts->prefixLength);
        put(file, parts->suffixAt, *elf->elf, elf->space + dataSpaceSize, parts->suffixLength);
    }
    return file;
}

size_t firstSectionAddress(const PeLayout& layout) {
    uint32_t first = UINT32_MAX;
    for (const PeSection& section : layout.sections) first = std::min(first, section.virtualAddress);
    return first;
}

}  // namespace

bool looksLikeAnyViewer(const Bytes& viewer) {
    return viewer.size() > anyHeaderLength &&
           std::equal(anyHeaderLead.begin(), anyHeaderLead.end(), viewer.begin()) && isPe64(viewer);
}

Result<Bytes> packAnyViewer(const AnyViewers& viewers, const Bytes& image) {
    const Result<WindowsParts> windows = windowsParts(viewers.windows);
    if (!windows) return windows.error();
    const Result<Bytes> dos = dosProgram(viewers.dos, image);
    if (!dos) return dos.error();
    const Result<DosLayout> dosLayout = findDosLayout(viewers.dos);  // the code is the stub's
    if (!dosLayout) return dosLayout.error();
    const Result<size_t> x86Space = elfSpace(viewers.x86_64, "x86-64");
    if (!x86Space) return x86Space.error();
    const Result<size_t> armSpace = elfSpace(viewers.aarch64, "aarch64");
    if (!armSpace) return armSpace.error();
    const auto packed = [](const Bytes& elf, size_t space) {
        return gzipCompress(Bytes(elf.begin(), elf.begin() + long(space)));
    };
    const ElfSpace x86{&viewers.x86_64, *x86Space, packed(viewers.x86_64, *x86Space)},
        arm{&viewers.aarch64, *armSpace, packed(viewers.aarch64, *armSpace)};
    const size_t used = usedLength(image);
    const size_t peLength = windows->layout.headersEnd - windows->layout.peAt;
    // The headers are mapped below the first section, so they must end before it.
    const Bytes relocations = anyRelocationTable();
    for (size_t headersLength = fileAlignment; headersLength <= firstSectionAddress(windows->layout);
         headersLength += fileAlignment) {
        const AnyLayout layout = layOut(headersLength, dos->size(), *windows, image, used, x86, arm);
        const std::string text = anyScript(layout.x86_64, layout.aarch64, layout.image);
        Bytes script(text.begin(), text.end());
        size_t relocationsAt = layout.relocationsAt;
        if (relocationsAt == 0) {
            relocationsAt = anyHeaderLength + script.size();
            while (endsTheQuote(uint32_t(relocationsAt))) ++relocationsAt;
            padTo(script, relocationsAt - anyHeaderLength);
            script.insert(script.end(), relocations.begin(), relocations.end());
        }
        size_t peAt = alignedUp(anyHeaderLength + script.size(), 8);
        while (endsTheQuote(uint32_t(peAt))) peAt += 8;
        if (peAt + peLength > headersLength) continue;
        const uint8_t pagesAbove = anyPagesAbove(anyDosHeaderBytes + dos->size());
        const uint32_t extra = dosExtraParagraphs(*dosLayout, anyLoadedBytes(pagesAbove) - anyDosHeaderBytes);
        const auto header = anyHeader({pagesAbove, extra, uint16_t(relocationsAt), uint32_t(peAt)});
        if (!header) return PackError{"the joined file's header cannot hold this DOS viewer's fields"};
        Bytes file = joined(Bytes(header->begin(), header->end()), script, peAt, *dos, *windows, image, x86, arm, layout);
        if (layout.relocationsAt != 0) put(file, relocationsAt, relocations, 0, relocations.size());
        // DOS loads whole pages; the last ones are there in the file.
        padTo(file, anyLoadedBytes(pagesAbove));
        updatePeChecksum(file);
        return file;
    }
    return PackError{"the script and the Windows viewer's headers do not fit below its first section"};
}

Result<Bytes> anyCarriedSpace(const Bytes& viewer) {
    const std::optional<PeLayout> layout = readPeLayout(viewer);
    if (!layout) return PackError{"not a selfdoc viewer for every machine: its Windows headers are damaged"};
    for (const PeSection& section : layout->sections) {
        if (section.virtualSize != dataSpaceSize || section.rawSize < dataSpaceMarker.size()) continue;
        if (!std::equal(dataSpaceMarker.begin(), dataSpaceMarker.end(), viewer.begin() + long(section.rawPointer)))
            continue;
        Bytes space(dataSpaceSize, 0);
        const size_t length = std::min<size_t>(section.rawSize, dataSpaceSize);
        std::copy_n(viewer.begin() + long(section.rawPointer), length, space.begin());
        return soundSpace(std::move(space));
    }
    return PackError{"not a selfdoc viewer for every machine: it holds no shared data space"};
}

std::string anyNamingAdvice(const std::string& output) {
    const size_t slash = output.rfind('/');
    const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
    std::string stem = name.substr(0, name.find('.'));
    std::string dosName;
    for (const char c : stem)
        if (dosName.size() < 8) dosName += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : '_';
    if (dosName.empty()) dosName = "NOTES";
    return name + ": one viewer for DOS, Windows and Linux (x86-64, aarch64): name it " + dosName +
           ".EXE for DOS and Windows; on Linux run ./" + name + ", or sh " + name +
           " where the folder lets no program run or MZ files go to wine";
}

}  // namespace selfdoc
