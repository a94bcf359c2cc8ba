// A viewer on an in-memory screen with a key script: a document, keys, and the screens seen.
#include "tests/support/test_rig.h"

#include <stdexcept>

#include "pack/image/image_builder.h"
#include "pack/reading/document_source.h"
#include "viewer/loop/command_loop.h"

namespace selfdoc::test {

Key ScriptedKeys::waitKey() {
    // Recorded before the key is handed out, so waits_[i] holds the screen left by the first i
    // keys.
    waits_.push_back({video_, video_.cursor()});
    if (next_ < script_.size()) return script_[next_++];
    ++next_;
    // next_ counts on past the script: 100 Esc answers are given, and the 101st request throws
    // instead of looping forever.
    if (next_ > script_.size() + 100) throw std::runtime_error("the viewer keeps asking for keys after Esc");
    return keys::esc;
}

std::vector<uint8_t> packedSpace(std::string_view text, std::string_view title) {
    Result<std::vector<uint8_t>> space = buildImage(normaliseLineEnds(text), title);
    if (!space) throw std::runtime_error("test document does not pack: " + space.error().message);
    return *space;
}

// Members initialise in declaration order: space must be filled before image takes its data
// pointer, and viewer comes last because it uses the others.
TestRig::TestRig(std::string_view text, std::string_view title, FileService* files)
    : space(packedSpace(text, title)),
      image(space.data()),
      keys(video),
      viewer(image, video, keys, files ? *files : static_cast<FileService&>(noFiles)) {}

void TestRig::run(std::vector<Key> keyScript) {
    keys.add(std::move(keyScript));
    runCommandLoop(viewer);
}

const VideoBuffer& TestRig::lastScreen() const {
    const auto& waits = keys.waits();
    // After 3 script keys, waits[3] is the first wait that shows the effect of all three.
    return waits.size() > keys.scriptLength() ? waits[keys.scriptLength()].screen : video;
}

Position TestRig::lastCursor() const {
    const auto& waits = keys.waits();
    // Same index as lastScreen(), so cursor and screen belong to one moment.
    return waits.size() > keys.scriptLength() ? waits[keys.scriptLength()].cursor : video.cursor();
}

}  // namespace selfdoc::test
