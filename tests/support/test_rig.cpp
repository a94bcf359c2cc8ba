// A viewer on an in-memory screen with a key script: a document, keys, and the screens seen.
#include "tests/support/test_rig.h"

#include <stdexcept>

#include "pack/image_builder.h"
#include "viewer/command_loop.h"

namespace selfdoc::test {

namespace keys {

Key function(int n) { return {0x00, uint8_t(0x3B + n - 1)}; }

Key typed(char c) {
    // Scan codes of the US keyboard, by the character each key gives unshifted and shifted.
    static const char* const rows[] = {
        "1234567890-=", "!@#$%^&*()_+", "qwertyuiop[]", "QWERTYUIOP{}",
        "asdfghjkl;'`", "ASDFGHJKL:\"~", "\\zxcvbnm,./", "|ZXCVBNM<>?",
    };
    static const uint8_t firstScan[] = {0x02, 0x02, 0x10, 0x10, 0x1E, 0x1E, 0x2B, 0x2B};
    if (c == ' ') return {0x20, 0x39};
    for (int r = 0; r < 8; ++r) {
        const std::string_view row = rows[r];
        const size_t at = row.find(c);
        if (at == std::string_view::npos) continue;
        const uint8_t scan = r >= 6 && at > 0 ? uint8_t(0x2C + at - 1) : uint8_t(firstScan[r] + at);
        return {uint8_t(c), scan};
    }
    return {uint8_t(c), 0x00};
}

std::vector<Key> typing(std::string_view text) {
    std::vector<Key> out;
    for (char c : text) out.push_back(typed(c));
    return out;
}

}  // namespace keys

std::vector<Key> operator+(std::vector<Key> first, const std::vector<Key>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Key ScriptedKeys::waitKey() {
    waits_.push_back({video_, video_.cursor()});
    if (next_ < script_.size()) return script_[next_++];
    ++next_;
    if (next_ > script_.size() + 100) throw std::runtime_error("the viewer keeps asking for keys after Esc");
    return keys::esc;
}

std::vector<uint8_t> packedSpace(std::string_view text, std::string_view title) {
    ImageError error;
    std::vector<uint8_t> space = buildImage(normaliseLineEnds(text), title, error);
    if (space.empty()) throw std::runtime_error("test document does not pack: " + error.message);
    return space;
}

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
    return waits.size() > keys.scriptLength() ? waits[keys.scriptLength()].screen : video;
}

Position TestRig::lastCursor() const {
    const auto& waits = keys.waits();
    return waits.size() > keys.scriptLength() ? waits[keys.scriptLength()].cursor : video.cursor();
}

}  // namespace selfdoc::test
