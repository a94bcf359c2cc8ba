// Runs a DOS program in DOSBox, headless and bounded, with its key waits fed by the key hook.
#include "platform/dos/test/dosbox_run.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc::test {

namespace {

namespace fs = std::filesystem;

// Each run has a folder of its own, which DOSBox mounts as C:. The constructor makes it, run()
// puts the program, the key bytes, the hook and the configuration there, and the screens come back
// through SCREENS.BIN. That file is cut into records of one fixed size, one for each key wait and
// a last one with the exit status. A DOSBox failure or a malformed record file is reported as text
// in the result's error, while a run folder that cannot be made throws.
constexpr const char* dosBox = SELFDOC_DOSBOX;
constexpr const char* keyHook = SELFDOC_KEYHOOK;
constexpr const char* runsFolder = SELFDOC_DOS_RUNS;
// One run takes about a second; the bound only stops a program that never ends.
constexpr const char* runSeconds = "60";

constexpr size_t screenBytes = 2 * screenRows * screenColumns;
// Four bytes come before the cells: the kind, the exit status and two for the cursor. With 25 rows
// of 80 columns a record is 4 + 4000 = 4004 bytes.
constexpr size_t recordBytes = 4 + screenBytes;

std::string configuration(const fs::path& folder, const std::string& machine, int heldKilobytes,
                          const fs::path& floppy, const std::string& programName) {
    // The order of the autoexec lines matters: loadfix takes its memory before KEYHOOK starts the
    // program, and the final exit closes DOSBox, which would otherwise sit at its prompt until the
    // time limit.
    return "[sdl]\nfullscreen=false\n"
           "[dosbox]\nmachine=" + machine + "\nmemsize=4\n"
           "[cpu]\ncore=normal\ncputype=386\ncycles=max\n"
           "[mixer]\nnosound=true\n"
           "[midi]\nmpu401=none\nmididevice=none\n"
           "[speaker]\npcspeaker=false\n"
           "[autoexec]\n"
           "mount c \"" + folder.string() + "\"\n" +
           (floppy.empty() ? "" : "imgmount a \"" + floppy.string() + "\" -t floppy\n") +
           "c:\n" +
           (heldKilobytes > 0 ? "loadfix -" + std::to_string(heldKilobytes) + "\n" : "") +
           "KEYHOOK " + programName + "\n"
           "exit\n";
}

// DOSBox under a host time limit, with no window, no sound and its own home folder.
std::string runDosBox(const fs::path& folder) {
    RunOptions options;
    options.environment = {"HOME=" + folder.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY"};
    options.errorIntoOutput = true;
    // 60 + 30 = 90 seconds, beyond the 65 at which timeout has sent its kill signal.
    options.deadline = std::chrono::seconds(std::atoi(runSeconds) + 30);  // timeout ends it first
    const ProgramRun ran =
        runProgram({"timeout", "--kill-after=5", runSeconds, dosBox, "-conf", (folder / "dosbox.conf").string()}, options);
    // 124 is the status timeout itself gives for an expired limit, so it is told apart before the
    // other failures.
    if (ran.status == 124) return std::string("dosbox ran past ") + runSeconds + " s";
    if (ran.status != 0) return "dosbox failed; its log: " + ran.standardError + ran.standardOutput;
    return "";
}

DosScreen screenFrom(const std::string& record) {
    DosScreen screen;
    screen.cursor = {uint8_t(record[2]), uint8_t(record[3])};
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
            // At 80 columns, row 1, column 2 is cell 82: its character is at byte 4 + 164 = 168,
            // its attribute at 169.
            const size_t at = 4 + 2 * (size_t(row) * screenColumns + column);
            screen.cells.setCursor(row, column);
            screen.cells.writeCell(uint8_t(record[at]), uint8_t(record[at + 1]), 1);
        }
    return screen;
}

}  // namespace

std::string dosBoxMissing() {
    if (*dosBox == 0) return "dosbox is not installed (Debian package dosbox)";
    if (*keyHook == 0) return "the key hook was not built: nasm is not installed (Debian package nasm)";
    if (!fs::exists(keyHook)) return std::string("the key hook is missing: ") + keyHook;
    return "";
}

DosBoxRun::DosBoxRun(std::string machine) : machine_(std::move(machine)) {
    fs::create_directories(runsFolder);
    // mkdtemp replaces the X's in place with a unique ending, so runs going on at the same time
    // never share a folder.
    std::string pattern = (fs::path(runsFolder) / "run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw fs::filesystem_error("cannot make a run folder", pattern, std::error_code(errno, std::generic_category()));
    folder_ = pattern;
}

DosBoxRun::~DosBoxRun() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!keep_) fs::remove_all(folder_, ignored);
}

// Call this once per object: copy_file throws when KEYHOOK.COM is already in the folder. Held
// memory and a floppy must be set before it, as the configuration is written here.
DosRunResult DosBoxRun::run(const std::vector<uint8_t>& program, const std::vector<Key>& keys,
                            const std::string& programName) {
    DosRunResult result;
    writeContent(folder_ / programName, std::string(program.begin(), program.end()));
    std::string keyBytes;
    for (const Key key : keys) {
        keyBytes += char(key.character);
        keyBytes += char(key.scan);
    }
    writeContent(folder_ / "KEYS.BIN", keyBytes);
    fs::copy_file(keyHook, folder_ / "KEYHOOK.COM");
    writeContent(folder_ / "dosbox.conf", configuration(folder_, machine_, heldKilobytes_, floppy_, programName));

    result.error = runDosBox(folder_);
    if (!result.error.empty()) return result;
    const std::string records = fileContent(folder_ / "SCREENS.BIN").value_or("");
    // Zero bytes would pass the remainder test, so an empty or unreadable file is caught
    // separately.
    if (records.empty() || records.size() % recordBytes != 0) {
        result.error = "SCREENS.BIN holds " + std::to_string(records.size()) + " bytes, not whole records";
        return result;
    }
    // Records W, W, E give two waits and the final screen. An E with anything after it falls
    // through to the error branch.
    for (size_t at = 0; at < records.size(); at += recordBytes) {
        const std::string record = records.substr(at, recordBytes);
        if (record[0] == 'W') {
            result.waits.push_back(screenFrom(record));
        } else if (record[0] == 'E' && at + recordBytes == records.size()) {
            result.final = screenFrom(record);
            result.exitStatus = uint8_t(record[1]);
            return result;
        } else {
            result.error = "SCREENS.BIN holds a record of kind " + std::to_string(int(record[0])) + " at byte " +
                           std::to_string(at);
            return result;
        }
    }
    // Reached when every record was a key wait; those screens stay in the result.
    result.error = "the program did not end: SCREENS.BIN has no end record";
    return result;
}

}  // namespace selfdoc::test
