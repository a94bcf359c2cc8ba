// A floppy disk image for DOSBox's drive A:, made and read back with mtools.
#include "platform/dos/test/floppy_image.h"

#include <unistd.h>

#include <cctype>
#include <stdexcept>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc::test {

namespace {

namespace fs = std::filesystem;

// Plain 8.3 names, as DOS makes them, without long-name entries beside them.
// mtools without long names or checks of the host's drives, its output and errors together.
RunOptions mtoolsRun() {
    RunOptions options;
    options.environment = {"MTOOLS_NO_VFAT=1", "MTOOLS_SKIP_CHECK=1"};
    options.errorIntoOutput = true;
    return options;
}

}  // namespace

std::string mtoolsMissing() {
    const bool there = runProgram({"mformat", "--version"}, mtoolsRun()).status == 0;
    return there ? "" : "mtools is not installed (Debian package mtools)";
}

FloppyImage::FloppyImage(fs::path path) : path_(std::move(path)) {
    fs::remove(path_);
    run({"mformat", "-i", path_.string(), "-C", "-f", "160", "::"});
}

// Runs an mtools command on the image; what it wrote, or an exception when it failed.
std::string FloppyImage::run(const std::vector<std::string>& arguments) const {
    const ProgramRun ran = runProgram(arguments, mtoolsRun());
    if (ran.status != 0)
        throw std::runtime_error(arguments[0] + " failed on " + path_.string() + ": " + ran.standardError + ran.standardOutput);
    return ran.standardOutput;
}

void FloppyImage::add(const std::string& name, const std::string& content) {
    const fs::path staged = path_.string() + ".file";
    writeContent(staged, content);
    run({"mcopy", "-o", "-i", path_.string(), staged.string(), "::" + name});
    fs::remove(staged);
}

void FloppyImage::makeReadOnly(const std::string& name) { run({"mattrib", "-i", path_.string(), "+r", "::" + name}); }

size_t FloppyImage::freeBytes() const {
    // The last line of mdir: "   159 744 bytes free".
    const std::string listing = run({"mdir", "-i", path_.string(), "::"});
    const size_t end = listing.rfind("bytes free");
    if (end == std::string::npos) throw std::runtime_error("mdir gave no free space: " + listing);
    const size_t start = listing.rfind('\n', end);
    size_t free = 0;
    for (size_t k = start == std::string::npos ? 0 : start; k < end; ++k)
        if (std::isdigit(static_cast<unsigned char>(listing[k]))) free = free * 10 + size_t(listing[k] - '0');
    return free;
}

void FloppyImage::fillLeaving(size_t bytes) {
    const size_t free = freeBytes();
    if (free < bytes) throw std::runtime_error("the disk has less than " + std::to_string(bytes) + " bytes free");
    add("FILLER.BIN", std::string(free - bytes, 'f'));
}

std::map<std::string, std::string> FloppyImage::files() const {
    const fs::path folder = path_.string() + ".files";
    fs::remove_all(folder);
    fs::create_directory(folder);
    std::map<std::string, std::string> found;
    if (!run({"mdir", "-b", "-i", path_.string(), "::"}).empty()) {
        run({"mcopy", "-n", "-i", path_.string(), "::*", folder.string() + "/"});
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found[entry.path().filename().string()] = fileContent(entry.path()).value_or("");
    }
    fs::remove_all(folder);
    return found;
}

}  // namespace selfdoc::test
