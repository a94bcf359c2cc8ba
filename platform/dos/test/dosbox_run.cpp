// Runs a DOS program in DOSBox, headless and bounded, with its key waits fed by the key hook.
#include "platform/dos/test/dosbox_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <cstdlib>

#include "tests/support/scratch_directory.h"

// Each run turns a program and a key list into files in a folder of its own, starts DOSBox with
// that folder as drive C:, and reads back the screens recorded in SCREENS.BIN. DosBoxRun::run
// writes its input files before runDosBox spawns the process, then cuts the record file into
// fixed-size pieces that screenFrom decodes. Trouble with the process or its records comes back as
// text in the result, where an empty string means success; a folder that cannot be made throws
// instead.
extern char** environ;

namespace selfdoc::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* dosBox = SELFDOC_DOSBOX;
constexpr const char* keyHook = SELFDOC_KEYHOOK;
constexpr const char* runsFolder = SELFDOC_DOS_RUNS;
// One run takes about a second; the bound only stops a program that never ends.
constexpr const char* runSeconds = "60";

constexpr size_t screenBytes = 2 * screenRows * screenColumns;
// Four bytes precede the cells: record kind, exit status, cursor row and cursor column. With 25
// rows of 80 two-byte cells, a record is 4 + 4000 = 4004 bytes.
constexpr size_t recordBytes = 4 + screenBytes;

// The closing exit line shuts DOSBox once the program returns; without it the emulator would sit
// at its prompt until the time limit. The loadfix line appears only for a positive heldKilobytes.
std::string configuration(const fs::path& folder, const std::string& machine, int heldKilobytes) {
    return "[sdl]\nfullscreen=false\n"
           "[dosbox]\nmachine=" + machine + "\nmemsize=4\n"
           "[cpu]\ncore=normal\ncputype=386\ncycles=max\n"
           "[mixer]\nnosound=true\n"
           "[midi]\nmpu401=none\nmididevice=none\n"
           "[speaker]\npcspeaker=false\n"
           "[autoexec]\n"
           "mount c \"" + folder.string() + "\"\n"
           "c:\n" +
           (heldKilobytes > 0 ? "loadfix -" + std::to_string(heldKilobytes) + "\n" : "") +
           "KEYHOOK VIEWER.COM\n"
           "exit\n";
}

// DOSBox under a host time limit, with no window, no sound and its own home folder.
std::string runDosBox(const fs::path& folder) {
    const std::string home = "HOME=" + folder.string();
    std::vector<std::string> environment{home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    // Inherited HOME and SDL_ entries are dropped so that they cannot compete with the values set
    // above.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("HOME=") && !variable.starts_with("SDL_") && !variable.starts_with("DISPLAY="))
            environment.emplace_back(variable);
    }
    // These pointers reach into the strings of environment, which must not grow or change from
    // here until the spawn. The null entry ends the list, as posix_spawnp requires.
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string config = (folder / "dosbox.conf").string();
    const std::string log = (folder / "dosbox.log").string();
    std::vector<std::string> arguments{"timeout", "--kill-after=5", runSeconds, dosBox, "-conf", config};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added, so standard error joins the log only because
    // descriptor 1 was opened on it first.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "cannot start timeout and dosbox";
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return "lost the dosbox process";
    // timeout exits with 124 when the limit passes. If the program then needs the kill 5 seconds
    // later, the status differs and the general failure below reports it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 124) return std::string("dosbox ran past ") + runSeconds + " s";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "dosbox failed; its log: " + fileContent(log).value_or("");
    return "";
}

// The record must hold all recordBytes; run checks the file size before cutting it. Row 1, column
// 2 is cell 82, so its character is at 4 + 164 = 168 and its attribute at 169.
DosScreen screenFrom(const std::string& record) {
    DosScreen screen;
    screen.cursor = {uint8_t(record[2]), uint8_t(record[3])};
    for (uint8_t row = 0; row < screenRows; ++row)
        for (uint8_t column = 0; column < screenColumns; ++column) {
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
    // mkdtemp replaces the X's in this string in place, so afterwards it holds the name of the
    // folder made.
    std::string pattern = (fs::path(runsFolder) / "run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw fs::filesystem_error("cannot make a run folder", pattern, std::error_code(errno, std::generic_category()));
    folder_ = pattern;
}

DosBoxRun::~DosBoxRun() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!keep_) fs::remove_all(folder_, ignored);
}

DosRunResult DosBoxRun::run(const std::vector<uint8_t>& program, const std::vector<Key>& keys) {
    DosRunResult result;
    writeContent(folder_ / "VIEWER.COM", std::string(program.begin(), program.end()));
    // Two bytes a key, character before scan code: the space key {0x20, 0x39} is written as 20h,
    // 39h.
    std::string keyBytes;
    for (const Key key : keys) {
        keyBytes += char(key.character);
        keyBytes += char(key.scan);
    }
    writeContent(folder_ / "KEYS.BIN", keyBytes);
    // copy_file without an overwrite option fails if the target exists, so one object serves one
    // run.
    fs::copy_file(keyHook, folder_ / "KEYHOOK.COM");
    writeContent(folder_ / "dosbox.conf", configuration(folder_, machine_, heldKilobytes_));

    result.error = runDosBox(folder_);
    if (!result.error.empty()) return result;
    const std::string records = fileContent(folder_ / "SCREENS.BIN").value_or("");
    if (records.empty() || records.size() % recordBytes != 0) {
        result.error = "SCREENS.BIN holds " + std::to_string(records.size()) + " bytes, not whole records";
        return result;
    }
    for (size_t at = 0; at < records.size(); at += recordBytes) {
        const std::string record = records.substr(at, recordBytes);
        if (record[0] == 'W') {
            result.waits.push_back(screenFrom(record));
        } else if (record[0] == 'E' && at + recordBytes == records.size()) {
            // An end record counts only as the last one. An E with more records after it falls
            // through to the error below.
            result.final = screenFrom(record);
            result.exitStatus = uint8_t(record[1]);
            return result;
        } else {
            result.error = "SCREENS.BIN holds a record of kind " + std::to_string(int(record[0])) + " at byte " +
                           std::to_string(at);
            return result;
        }
    }
    // Reached when every record was a key wait; the screens gathered so far stay in the result.
    result.error = "the program did not end: SCREENS.BIN has no end record";
    return result;
}

}  // namespace selfdoc::test
