// Runs a DOS program in DOSBox, headless and bounded, with its key waits fed by the key hook.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/video_buffer.h"

namespace selfdoc::test {

// What the key hook kept: page 0 of the text screen and the cursor.
struct DosScreen {
    VideoBuffer cells;  // its cursor unused
    Position cursor{0, 0};
};

struct DosRunResult {
    std::vector<DosScreen> waits;  // the screen at each key wait, in order
    DosScreen final;               // the screen when the program had ended
    int exitStatus = -1;           // the program's, or the key hook's (0EEh: asked for keys after 100 Esc)
    std::string error;             // empty when the run produced its records
};

// The machines DOSBox emulates that the viewer is run on: VGA, and the monochrome and CGA
// adapters (text at B000h in mode 7, and B800h).
inline constexpr const char* vgaMachine = "svga_s3";
inline constexpr const char* dosMachines[] = {vgaMachine, "hercules", "cga"};

// A fresh folder, mounted as drive C: for one run on `machine`, removed when done unless kept.
class DosBoxRun {
public:
    explicit DosBoxRun(std::string machine = vgaMachine);
    ~DosBoxRun();
    DosBoxRun(const DosBoxRun&) = delete;
    DosBoxRun& operator=(const DosBoxRun&) = delete;

    // Runs `program` as programName (upper case, in C:\) with `keys`; then the hook answers
    // Esc, as the test rig does.
    DosRunResult run(const std::vector<uint8_t>& program, const std::vector<Key>& keys,
                     const std::string& programName = "VIEWER.COM");

    // Mounts the floppy disk image as drive A: for the run.
    void mountFloppy(std::filesystem::path image) { floppy_ = std::move(image); }

    // Leaves that much less conventional memory to the program (DOSBox's loadfix).
    void holdMemory(int kilobytes) { heldKilobytes_ = kilobytes; }

    const std::filesystem::path& folder() const { return folder_; }
    void keep() { keep_ = true; }

private:
    std::filesystem::path folder_;
    std::string machine_;
    int heldKilobytes_ = 0;
    std::filesystem::path floppy_;
    bool keep_ = false;
};

// Why DOSBox tests cannot run here (dosbox or the key hook missing), or empty.
std::string dosBoxMissing();

}  // namespace selfdoc::test
