// A floppy disk image for DOSBox's drive A:, made and read back with mtools.
#include "platform/dos/test/floppy_image.h"

#include <unistd.h>

#include <cctype>
#include <stdexcept>
#include <vector>

#include "platform/dos/test/host_program.h"
#include "tests/support/scratch_directory.h"

namespace selfdoc::test {

namespace {

namespace fs = std::filesystem;

// Plain 8.3 names, as DOS makes them, without long-name entries beside them.
const std::vector<std::string> mtoolsEnvironment{"MTOOLS_NO_VFAT=1", "MTOOLS_SKIP_CHECK=1"};

}  // namespace

std::string mtoolsMissing() {
    const fs::path log = fs::temp_directory_path() / ("selfdoc-mtools-" + std::to_string(getpid()) + ".log");
    const int status = runHostProgram({"mformat", "--version"}, mtoolsEnvironment, log);
    fs::remove(log);
    return status == 0 ? "" : "mtools is not installed (Debian package mtools)";
}

FloppyImage::FloppyImage(fs::path path) : path_(std::move(path)) {
    fs::remove(path_);
    run({"mformat", "-i", path_.string(), "-C", "-f", "160", "::"});
}

// Runs an mtools command on the image; what it wrote, or an exception when it failed.
std::string FloppyImage::run(const std::vector<std::string>& arguments) const {
    const fs::path output = path_.string() + ".out";
    const int status = runHostProgram(arguments, mtoolsEnvironment, output);
    const std::string said = fileContent(output).value_or("");
    fs::remove(output);
    if (status != 0) throw std::runtime_error(arguments[0] + " failed on " + path_.string() + ": " + said);
    return said;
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
