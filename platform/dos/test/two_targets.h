// One document and one key script on both viewers: the in-memory console and the DOS program in DOSBox.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/no_files.h"
#include "platform/dos/test/dosbox_run.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {

// Files kept in memory, for the in-memory viewer's write command: any name but the empty one is created.
class MemoryFiles final : public FileService {
public:
    int16_t createFile(const char* name) override;
    int16_t openFile(const char* name) override;
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t) override { return 0; }
    const char* describeFailure(int16_t) override { return "file not found"; }

    std::map<std::string, std::string> files;

private:
    std::vector<std::string> handles_;
};

// The bytes of the DOS viewer without a document, as the build made it.
const std::vector<uint8_t>& dosStub();

// Where two screens first differ, or empty when they are the same cell for cell, cursor included.
std::string screenDifference(const VideoBuffer& a, Position aCursor, const VideoBuffer& b, Position bCursor);

class TwoTargets {
public:
    TwoTargets(std::string_view text, std::string_view title, const char* machine = vgaMachine);

    // Runs keys on both viewers. Returns what stopped the DOS run or what differs between
    // the two (the screens at every key wait, the final screens, the exit status), or empty.
    std::string run(const std::vector<Key>& keys);

    // The screen the keys left (see TestRig::lastScreen) on the DOS viewer.
    const DosScreen& dosLastScreen() const;

    MemoryFiles files;
    TestRig rig;
    DosBoxRun dos;
    DosRunResult dosResult;

private:
    std::vector<uint8_t> program_;
    size_t keyCount_ = 0;
};

}  // namespace selfdoc::test
