// The platforms a viewer is made for: the stub each is copied from, how a document image goes
// into it, and how it comes out again.
#include "pack/targets/targets.h"

#include <array>
#include <string>

#include "pack/targets/dos_target.h"
#include "pack/targets/html_target.h"
#include "pack/targets/pe_image.h"
#include "pack/targets/viewer_binary.h"

namespace selfdoc {

namespace {

using Bytes = std::vector<uint8_t>;

Result<Bytes> carryInDataSpace(const Bytes& viewer, const Bytes& image) {
    const Result<size_t> space = findDataSpace(viewer);
    if (!space) return space.error();
    Bytes program = viewer;
    placeImage(program, *space, image);
    return program;
}

Status hasDataSpace(const Bytes& viewer) {
    const Result<size_t> space = findDataSpace(viewer);
    if (!space) return space.error();
    return Done{};
}

Status isWindowsViewer(const Bytes& viewer) {
    if (!isPe64(viewer)) return PackError{"not a selfdoc Windows viewer: it is no x86-64 Windows program"};
    return hasDataSpace(viewer);
}

// A Windows program whose image changed has its header's checksum made true again.
Result<Bytes> carryInWindowsProgram(const Bytes& viewer, const Bytes& image) {
    Result<Bytes> program = carryInDataSpace(viewer, image);
    if (program) updatePeChecksum(*program);
    return program;
}

Status isDosViewer(const Bytes& viewer) {
    const Result<DosLayout> layout = findDosLayout(viewer);
    if (!layout) return layout.error();
    return Done{};
}

bool isElf(const Bytes& viewer) {
    return viewer.size() >= 4 && viewer[0] == 0x7F && viewer[1] == 'E' && viewer[2] == 'L' && viewer[3] == 'F';
}

// The ELF class (32 or 64 bits) and machine a Linux target's viewers are built for.
struct ElfKind {
    uint8_t elfClass;
    uint16_t machine;
    const char* name;
};
constexpr ElfKind x86_64{2, 62, "x86-64"};
constexpr ElfKind aarch64{2, 183, "aarch64"};

std::string describeElf(const Bytes& viewer) {
    if (viewer.size() < 20) return "a cut-off ELF file";
    const uint16_t machine = uint16_t(viewer[18] | viewer[19] << 8);
    for (const ElfKind& kind : {x86_64, aarch64})
        if (machine == kind.machine) return std::string(viewer[4] == 1 ? "32-bit " : "64-bit ") + kind.name + " program";
    return std::string(viewer[4] == 1 ? "32-bit" : "64-bit") + " program for machine " + std::to_string(machine);
}

template <const ElfKind& kind>
bool isElfFor(const Bytes& viewer) {
    return isElf(viewer) && viewer.size() >= 20 && viewer[4] == kind.elfClass && viewer[5] == 1 &&
           uint16_t(viewer[18] | viewer[19] << 8) == kind.machine;
}

template <const ElfKind& kind>
Status isViewerFor(const Bytes& viewer) {
    if (!isElf(viewer)) return PackError(std::string("is not a Linux program (ELF) for ") + kind.name);
    if (!isElfFor<kind>(viewer)) return PackError("is a " + describeElf(viewer) + ", not a 64-bit " + kind.name + " one");
    return hasDataSpace(viewer);
}

// A DOS viewer is a .COM program or the same behind an MZ header: anything but the other formats
// that holds a DOS data space.
bool isDosProgram(const Bytes& viewer) {
    return !isElf(viewer) && !isPe64(viewer) && !looksLikeHtmlViewer(viewer) && static_cast<bool>(findDosLayout(viewer));
}

// The Linux targets come first, so that a viewer is named by its machine; "unix" is the host's own.
constexpr std::array<ViewerTarget, 6> targets{{
    {"linux-x86_64", "stubs/linux-x86_64/selfdoc-stub", 0777, isViewerFor<x86_64>, carryInDataSpace, carriedImage,
     isElfFor<x86_64>},
    {"linux-aarch64", "stubs/linux-aarch64/selfdoc-stub", 0777, isViewerFor<aarch64>, carryInDataSpace, carriedImage,
     isElfFor<aarch64>},
    {"unix", "selfdoc", 0777, hasDataSpace, carryInDataSpace, carriedImage, isElf},
    {"dos", "SELFDOC.COM", 0666, isDosViewer, packDosViewer, dosCarriedSpace, isDosProgram},
    {"html", "selfdoc.html", 0666, isHtmlViewer, packHtmlViewer, htmlCarriedSpace, looksLikeHtmlViewer},
    {"windows-x86_64", "selfdoc.exe", 0777, isWindowsViewer, carryInWindowsProgram, carriedImage, isPe64},
}};

}  // namespace

const ViewerTarget* findTarget(std::string_view name) {
    for (const ViewerTarget& target : targets)
        if (target.name == name) return &target;
    return nullptr;
}

const ViewerTarget* targetOf(const Bytes& viewer) {
    for (const ViewerTarget& target : targets)
        if (target.recognises(viewer)) return &target;
    return nullptr;
}

const ViewerTarget& defaultTarget() { return *findTarget("unix"); }

std::string targetNames() {
    std::string names;
    for (const ViewerTarget& target : targets) names += (names.empty() ? "" : ", ") + std::string(target.name);
    return names;
}

}  // namespace selfdoc
