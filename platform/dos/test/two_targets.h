// One document and one key script on both viewers: the in-memory console and the DOS program in DOSBox.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/memory_files.h"
#include "platform/dos/test/dosbox_run.h"
#include "tests/support/screen_difference.h"
#include "tests/support/test_rig.h"

namespace selfdoc::test {

// The bytes of the DOS viewer without a document, as the build made it.
const std::vector<uint8_t>& dosStub();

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
