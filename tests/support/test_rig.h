// A viewer on an in-memory screen with a key script: a document, keys, and the screens seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/video_buffer.h"
#include "document/document_image.h"
#include "tests/support/no_files.h"
#include "tests/support/screen_text.h"
#include "viewer/viewer_state.h"

namespace selfdoc::test {

namespace keys {
inline constexpr Key esc{0x1B, 0x01};
inline constexpr Key enter{0x0D, 0x1C};
inline constexpr Key backspace{0x08, 0x0E};
inline constexpr Key left{0x00, 0x4B};
inline constexpr Key right{0x00, 0x4D};
inline constexpr Key up{0x00, 0x48};
inline constexpr Key down{0x00, 0x50};
inline constexpr Key pageUp{0x00, 0x49};
inline constexpr Key pageDown{0x00, 0x51};
inline constexpr Key home{0x00, 0x47};
inline constexpr Key end{0x00, 0x4F};
inline constexpr Key insert{0x00, 0x52};
inline constexpr Key del{0x00, 0x53};
inline constexpr Key ctrlBreak{0x00, 0x00};
// F1-F10 (n = 1 ... 10).
Key function(int n);
// A typed character with the scan code of its US keyboard key.
Key typed(char c);
// The keys that type `text`, one per character.
std::vector<Key> typing(std::string_view text);
}  // namespace keys

// One key script after another.
std::vector<Key> operator+(std::vector<Key> first, const std::vector<Key>& second);

// Hands out a script of keys; at each wait it keeps a copy of the screen first.
// When the script runs out it answers Esc, which ends the command loop.
class ScriptedKeys final : public KeyPort {
public:
    explicit ScriptedKeys(const VideoBuffer& video) : video_(video) {}
    void add(std::vector<Key> keys) { script_.insert(script_.end(), keys.begin(), keys.end()); }
    Key waitKey() override;

    struct Wait {
        VideoBuffer screen;
        Position cursor;
    };
    const std::vector<Wait>& waits() const { return waits_; }
    size_t scriptLength() const { return script_.size(); }

private:
    const VideoBuffer& video_;
    std::vector<Key> script_;
    size_t next_ = 0;
    std::vector<Wait> waits_;
};

// Packs `text` (line ends normalised) with `title` through the pack tool's image builder.
std::vector<uint8_t> packedSpace(std::string_view text, std::string_view title = "");

class TestRig {
public:
    explicit TestRig(std::string_view text, std::string_view title = "", FileService* files = nullptr);

    // Runs the command loop over keys (Esc is added when they run out).
    void run(std::vector<Key> keyScript);
    // The screen when the viewer asked for the first key after the script (the screen
    // the script's keys left), or the final screen if the script itself ended the loop.
    const VideoBuffer& lastScreen() const;
    Position lastCursor() const;

    std::vector<uint8_t> space;
    DocumentImage image;
    VideoBuffer video;
    ScriptedKeys keys;
    NoFiles noFiles;
    Viewer viewer;
};

}  // namespace selfdoc::test
