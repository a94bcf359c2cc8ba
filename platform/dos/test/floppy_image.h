// A floppy disk image for DOSBox's drive A:, made and read back with mtools: a disk that can be
// full and files that can be read-only, which a folder of the host mounted as a drive cannot.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace selfdoc::test {

class FloppyImage {
public:
    // An empty 160 KB disk, FAT12, in a new file at path.
    explicit FloppyImage(std::filesystem::path path);

    void add(const std::string& name, const std::string& content);
    void makeReadOnly(const std::string& name);
    // Adds FILLER.BIN, as large as leaves `bytes` free (rounded down to whole clusters).
    void fillLeaving(size_t bytes);
    size_t freeBytes() const;

    // Every file on the disk, by name, with its content.
    std::map<std::string, std::string> files() const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::string run(const std::vector<std::string>& arguments) const;

    std::filesystem::path path_;
};

// Why floppy images cannot be made here (mtools missing), or empty.
std::string mtoolsMissing();

}  // namespace selfdoc::test
