// One document and one key script on both viewers: the in-memory console and the DOS program in DOSBox.
#include "platform/dos/test/two_targets.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "pack/targets/dos_target.h"

namespace selfdoc::test {

// Packs the text held by the in-memory rig into the DOS stub once, at construction, then plays the
// same keys to both viewers and compares their screens. A run fills rig, dosResult and keyCount_,
// which dosLastScreen reads afterwards, so it describes the latest run.
const std::vector<uint8_t>& dosStub() {
    static const std::vector<uint8_t> stub = [] {
        std::ifstream file(SELFDOC_DOS_STUB, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read the DOS stub " SELFDOC_DOS_STUB);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    }();
    return stub;
}

TwoTargets::TwoTargets(std::string_view text, std::string_view title, const char* machine)
    : rig(text, title, &files), dos(machine) {
    const Result<std::vector<uint8_t>> program = packDosViewer(dosStub(), rig.space);
    if (!program) throw std::runtime_error("the DOS viewer does not take the document: " + program.error().message);
    program_ = *program;
}

// The in-memory viewer runs first, so its results are there even when DOSBox is missing or its run
// fails.
std::string TwoTargets::run(const std::vector<Key>& keys) {
    keyCount_ = keys.size();
    rig.run(keys);
    if (const std::string missing = dosBoxMissing(); !missing.empty()) return missing;
    dosResult = dos.run(program_, keys);
    if (!dosResult.error.empty()) return "DOSBox run: " + dosResult.error;

    const auto& waits = rig.keys.waits();
    std::string difference;
    if (waits.size() != dosResult.waits.size())
        difference = "the in-memory viewer waited for " + std::to_string(waits.size()) +
                     " keys, the DOS viewer for " + std::to_string(dosResult.waits.size()) + "\n";
    // Only waits that both viewers reached are compared, and the first difference ends the loop,
    // as later screens would mostly repeat it. Index 0 is reported as key wait 1.
    for (size_t k = 0; k < std::min(waits.size(), dosResult.waits.size()); ++k) {
        const DosScreen& other = dosResult.waits[k];
        const std::string d = screenDifference(waits[k].screen, waits[k].cursor, other.cells, other.cursor);
        if (!d.empty()) {
            difference += "at key wait " + std::to_string(k + 1) + " (in-memory against DOS): " + d + "\n";
            break;
        }
    }
    const std::string d = screenDifference(rig.video, rig.video.cursor(), dosResult.final.cells, dosResult.final.cursor);
    if (!d.empty()) difference += "at the end (in-memory against DOS): " + d + "\n";
    // A difference keeps the run's folder for inspection.
    if (!difference.empty()) dos.keep();
    return difference;
}

const DosScreen& TwoTargets::dosLastScreen() const {
    // After 3 keys, waits 0 to 2 each took one, so waits[3] shows what the last key left. With no
    // such wait the program ended earlier, and its final screen serves.
    return dosResult.waits.size() > keyCount_ ? dosResult.waits[keyCount_] : dosResult.final;
}

}  // namespace selfdoc::test
