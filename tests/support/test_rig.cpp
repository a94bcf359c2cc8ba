// A viewer on an in-memory screen with a key script: a document, keys, and the screens seen.
#include "tests/support/test_rig.h"

#include <stdexcept>

#include "pack/document_source.h"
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

Key ScriptedKeys::waitKey() {
    waits_.push_back({video_, video_.cursor()});
    if (next_ < script_.size()) return script_[next_++];
    ++next_;
    if (next_ > script_.size() + 100) throw std::runtime_error("the viewer keeps asking for keys after Esc");
    return keys::esc;
}

std::vector<uint8_t> packedSpace(std::string_view text, std::string_view title) {
    Result<std::vector<uint8_t>> space = buildImage(normaliseLineEnds(text), title);
    if (!space) throw std::runtime_error("test document does not pack: " + space.error().message);
    return *space;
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

std::string rowText(const VideoBuffer& screen, int row) {
    std::string out;
    for (int column = 0; column < screenColumns; ++column) {
        const uint8_t c = screen.at(uint8_t(row), uint8_t(column)).character;
        out += c == 0 ? ' ' : char(c);
    }
    return out;
}

std::string rowAttributes(const VideoBuffer& screen, int row) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int column = 0; column < screenColumns; ++column) {
        const uint8_t a = screen.at(uint8_t(row), uint8_t(column)).attribute;
        out += digits[a >> 4];
        out += digits[a & 15];
    }
    return out;
}

int uniformAttribute(const VideoBuffer& screen, int first, int last) {
    const int a = screen.at(uint8_t(first), 0).attribute;
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < screenColumns; ++column)
            if (screen.at(uint8_t(row), uint8_t(column)).attribute != a) return -1;
    return a;
}

}  // namespace selfdoc::test
