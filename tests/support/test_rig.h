// A viewer on an in-memory screen with a key script: a document, keys, and the screens seen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/video_buffer.h"
#include "document/document_image.h"
#include "tests/support/keys.h"
#include "tests/support/no_files.h"
#include "tests/support/screen_text.h"
#include "viewer/viewer_state.h"

namespace selfdoc::test {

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
