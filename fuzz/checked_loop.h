// The command loop on an in-memory screen, with the view's invariants checked at every key wait.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/video_buffer.h"
#include "document/document_image.h"
#include "document/line_renderer.h"
#include "fuzz/command_outcome.h"
#include "fuzz/finding.h"
#include "tests/support/keys.h"
#include "tests/support/no_files.h"
#include "viewer/loop/command_loop.h"
#include "viewer/screen_frame.h"
#include "viewer/viewer_state.h"

namespace selfdoc::fuzz {

inline std::string hexByte(unsigned b) {
    char out[8];
    std::snprintf(out, sizeof out, "%02Xh", b & 0xFF);
    return out;
}

inline std::string cellText(const Cell& cell) {
    return "'" + std::string(1, char(cell.character)) + "' " + hexByte(cell.character) + "/" + hexByte(cell.attribute);
}

// The first cell of rows first ... last where the screens differ (in characters, or in both).
inline Finding firstDifference(const VideoBuffer& seen, const VideoBuffer& expected, int first, int last,
                               bool attributes, std::string_view what) {
    // Rows lie one after another in a screen, each cell a character byte and an attribute byte.
    static_assert(sizeof(Cell) == 2);
    const size_t bytes = size_t(last - first + 1) * screenColumns * sizeof(Cell);
    if (attributes && std::memcmp(&seen.at(uint8_t(first), 0), &expected.at(uint8_t(first), 0), bytes) == 0)
        return std::nullopt;
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < screenColumns; ++column) {
            const Cell& a = seen.at(uint8_t(row), uint8_t(column));
            const Cell& b = expected.at(uint8_t(row), uint8_t(column));
            if (a.character != b.character || (attributes && a.attribute != b.attribute))
                return "row " + std::to_string(row) + " column " + std::to_string(column) + " shows " + cellText(a) +
                       " where " + std::string(what) + " shows " + cellText(b);
        }
    return std::nullopt;
}

// A key port for drawing without keys: should anything wait, Esc ends it.
struct EscapeKeys final : KeyPort {
    Key waitKey() override { return test::keys::esc; }
};

// The screen of a full redraw (frame, page, status) of view `state` begun in colour `attribute`.
inline VideoBuffer freshRedraw(const DocumentImage& image, const ViewerState& state, uint8_t attribute,
                               uint8_t& attributeAfter) {
    EscapeKeys keys;
    test::NoFiles files;
    VideoBuffer video;
    Viewer fresh(image, video, keys, files);
    fresh.state = state;
    fresh.state.currentAttribute = attribute;
    redraw(fresh);
    attributeAfter = fresh.state.currentAttribute;
    return video;
}

// Files by a fixed rule (create fails for names whose first byte is odd, open needs two
// characters, an empty name fails both), keeping every byte written to compare with the text.
class RecordingFiles final : public FileService {
public:
    int16_t createFile(const char* name) override {
        refused_.reset();
        return admit(name, nameLength(name) > 0 && (uint8_t(name[0]) & 1) == 0);
    }
    // Open follows a refused create: refused too, the viewer is to say so.
    int16_t openFile(const char* name) override {
        const int16_t handle = admit(name, nameLength(name) >= 2);
        if (handle < 0 && nameLength(name) >= 0) refused_ = std::string(name);
        return handle;
    }
    // The name of the last write that could neither create nor open its file, once.
    std::optional<std::string> takeRefusal() { return std::exchange(refused_, std::nullopt); }
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override {
        const auto file = files_.find(handle);
        if (file == files_.end() || file->second.closed) {
            fault("a write to handle " + std::to_string(handle) + ", which is not open");
            return -1;
        }
        file->second.bytes.append(reinterpret_cast<const char*>(bytes), count);
        return 0;
    }
    int16_t closeFile(int16_t handle) override {
        const auto file = files_.find(handle);
        if (file == files_.end() || file->second.closed) {
            fault("a close of handle " + std::to_string(handle) + ", which is not open");
            return -1;
        }
        file->second.closed = true;
        return 0;
    }
    const char* describeFailure(int16_t) override { return "refused by rule"; }

    // Every file opened got the whole text, once, and was closed.
    Finding check(std::string_view text) const {
        if (fault_) return fault_;
        for (const auto& [handle, file] : files_) {
            if (!file.closed) return "file " + file.name + " was left open";
            if (file.bytes != text)
                return "file " + file.name + " got " + std::to_string(file.bytes.size()) + " bytes that are not the " +
                       std::to_string(text.size()) + " bytes of the text";
        }
        return std::nullopt;
    }

private:
    struct File {
        std::string name;
        std::string bytes;
        bool closed = false;
    };

    // The name must be zero-terminated within the 64 characters of the file-name field.
    int nameLength(const char* name) {
        for (int k = 0; k <= 64; ++k)
            if (name[k] == 0) return k;
        fault("a file name without its terminator in the first 65 bytes");
        return -1;
    }
    int16_t admit(const char* name, bool admitted) {
        if (!admitted) return -1;
        const int16_t handle = next_++;
        files_[handle] = File{name, {}, false};
        return handle;
    }
    void fault(std::string what) {
        if (!fault_) fault_ = std::move(what);
    }

    std::map<int16_t, File> files_;
    std::optional<std::string> refused_;
    int16_t next_ = 5;
    Finding fault_;
};

// Thrown when the viewer keeps waiting for keys after the script and its Esc keys are spent.
struct LoopNeverEnds {};

// A video buffer that counts the clears of the text area, which is how every full redraw begins.
class CountingScreen final : public VideoBuffer {
public:
    void scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override {
        if (lines == 0 && topLeft.row == firstTextRow && topLeft.column == 0 && bottomRight.row == lastTextRow &&
            bottomRight.column == screenColumns - 1) {
            ++clears;
            clearAttribute = attribute;
        }
        VideoBuffer::scrollUp(lines, attribute, topLeft, bottomRight);
    }

    int clears = 0;
    uint8_t clearAttribute = 0;
};

// Keys whose wait checks the viewer's state and screen before it hands out the next key of
// the script; after the script it answers Esc.
class CheckedKeys final : public KeyPort {
public:
    explicit CheckedKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}

    void watch(const Viewer& viewer) { viewer_ = &viewer; }
    const Finding& finding() const { return finding_; }
    CountingScreen& video() { return video_; }
    RecordingFiles& files() { return files_; }
    const VideoBuffer& lastWaitScreen() const { return lastWait_; }

    Key waitKey() override {
        lastWait_ = video_;
        if (!finding_) finding_ = checkWait();
        video_.clears = 0;
        if (!finding_ && next_ < keys_.size()) {
            const Key key = keys_[next_++];
            follow(key);
            return key;
        }
        // Esc ends an entry field and then the loop; a viewer that still waits never ends.
        if (++escapes_ > 16) throw LoopNeverEnds{};
        follow(test::keys::esc);
        return test::keys::esc;
    }

private:
    // Which wait the viewer is in, followed from the keys handed out: a command key, or a field.
    enum class Mode : uint8_t { command, lineNumber, find, fileName };

    struct FieldPlace {
        const char* name;
        const InputField* field;
        uint8_t capacity;
        Position start;
    };

    void follow(Key key) {
        if (mode_ == Mode::command) {
            command_ = key.scan;
            topBefore_ = viewer_ ? viewer_->state.topLine : 0;
            offsetBefore_ = viewer_ ? viewer_->state.columnOffset : 0;
            if (key.scan == 0x31) mode_ = Mode::lineNumber;
            if (key.scan == 0x21) mode_ = Mode::find;
            if (key.scan == 0x14) mode_ = Mode::fileName;
        } else if (key.character == 0x1B || key.character == 0x0D) {
            mode_ = Mode::command;
        }
    }

    bool rowStartsWith(uint8_t row, std::string_view text) const {
        for (size_t k = 0; k < text.size(); ++k)
            if (video_.at(row, uint8_t(k)).character != uint8_t(text[k])) return false;
        return true;
    }

    // N and F ask on row 24, T below its message on rows 2-5.
    bool promptShowing() const {
        switch (mode_) {
        case Mode::lineNumber: return rowStartsWith(statusRow, "Enter line number:");
        case Mode::find: return rowStartsWith(statusRow, "Enter string:");
        case Mode::fileName: return rowStartsWith(2, "  If you want to write to a file enter the file name.");
        case Mode::command: return true;
        }
        return true;
    }

    FieldPlace fieldPlace() const {
        switch (mode_) {
        case Mode::lineNumber: return {"the line-number field", &viewer_->lineNumberField, 4, {statusRow, 19}};
        case Mode::find: return {"the find field", &viewer_->findField, 63, {statusRow, 15}};
        default: return {"the file-name field", &viewer_->fileNameField, 64, {5, 9}};
        }
    }

    Finding checkWait() {
        if (!viewer_) return std::nullopt;
        if (!promptShowing()) return "a key wait after " + hexByte(command_) + " without its prompt on the screen";
        if (Finding f = checkCursorOnScreen()) return f;
        if (Finding f = checkView()) return f;
        if (Finding f = checkFields()) return f;
        Finding f = mode_ == Mode::command ? checkCommandWait() : checkFieldWait();
        if (mode_ == Mode::command) lastCommandWait_ = video_;
        return f;
    }

    Finding checkCursorOnScreen() const {
        const Position cursor = video_.cursor();
        if (cursor.row < screenRows && cursor.column < screenColumns) return std::nullopt;
        return "the cursor is off the screen at row " + std::to_string(cursor.row) + " column " +
               std::to_string(cursor.column);
    }

    Finding checkView() const {
        const ViewerState& state = viewer_->state;
        const int lastTop = std::max(0, viewer_->image.lineCount() - 1);
        if (state.topLine < 0 || state.topLine > lastTop)
            return "topLine is " + std::to_string(state.topLine) + ", outside 0 ... " + std::to_string(lastTop);
        if (state.columnOffset < 0) return "columnOffset is " + std::to_string(state.columnOffset);
        return std::nullopt;
    }

    static Finding checkField(const char* name, const InputField& field, uint8_t capacity) {
        if (field.capacity != capacity)
            return std::string(name) + " has capacity " + std::to_string(field.capacity) + ", not " +
                   std::to_string(capacity);
        size_t k = 0;
        for (; k < capacity && field.text[k] != 0; ++k)
            if (field.text[k] < 0x1C || field.text[k] > 0x7F)
                return std::string(name) + " holds " + hexByte(field.text[k]) + " at " + std::to_string(k) +
                       ", a byte the editor never takes";
        for (; k < field.text.size(); ++k)
            if (field.text[k] != 0)
                return std::string(name) + " has " + hexByte(field.text[k]) + " at " + std::to_string(k) +
                       ", after its terminator";
        return std::nullopt;
    }

    Finding checkFields() const {
        if (Finding f = checkField("the line-number field", viewer_->lineNumberField, 4)) return f;
        if (Finding f = checkField("the find field", viewer_->findField, 63)) return f;
        if (Finding f = checkField("the file-name field", viewer_->fileNameField, 64)) return f;
        if (viewer_->insertMode > 1) return "insertMode is " + std::to_string(viewer_->insertMode);
        if (viewer_->searchLength > 63) return "searchLength is " + std::to_string(viewer_->searchLength);
        return std::nullopt;
    }

    // The command wait: cursor at the end of the status row, which shows the view, and a screen
    // equal to a full redraw (just after one) or equal in its characters (after a scroll or nothing).
    Finding checkCommandWait() {
        const Position cursor = video_.cursor();
        if (cursor.row != statusRow || cursor.column != screenColumns - 1)
            return "at the command key wait the cursor is at row " + std::to_string(cursor.row) + " column " +
                   std::to_string(cursor.column);
        const ViewerState& state = viewer_->state;
        if (Finding f = checkCommandOutcome(*viewer_, command_, topBefore_, offsetBefore_)) return f;
        // Keys that name no command change nothing: the screen was checked as it stands.
        const bool unchanged = video_.revision() == checked_.revision && state.topLine == checked_.topLine &&
                               state.columnOffset == checked_.columnOffset &&
                               state.currentAttribute == checked_.currentAttribute;
        checked_ = {video_.revision(), state.topLine, state.columnOffset, state.currentAttribute};
        const std::optional<std::string> refused = command_ == 0x14 ? files_.takeRefusal() : std::nullopt;
        if (unchanged && video_.clears == 0) return std::nullopt;
        if (Finding f = checkStatusRow(refused)) return f;
        const bool redrawn = video_.clears > 0;
        uint8_t after = 0;
        const VideoBuffer fresh =
            freshRedraw(viewer_->image, state, redrawn ? video_.clearAttribute : state.currentAttribute, after);
        if (redrawn) {
            if (Finding f = firstDifference(video_, fresh, 0, lastTextRow, true, "a fresh redraw")) return f;
            if (after != state.currentAttribute)
                return "currentAttribute is " + hexByte(state.currentAttribute) + " after a redraw, a fresh one gives " +
                       hexByte(after);
            return std::nullopt;
        }
        if (Finding f = firstDifference(video_, fresh, 1, lastTextRow, false, "a fresh redraw")) return f;
        return firstDifference(video_, fresh, 0, 0, true, "a fresh redraw");
    }

    // The status row shows the view in 0Fh, or after a write that was refused the reason in 4Fh.
    Finding checkStatusRow(const std::optional<std::string>& refused) const {
        const ViewerState& state = viewer_->state;
        std::string expected;
        uint8_t attribute = titleAttribute;
        if (refused) {
            expected = ("Not written: " + *refused + ": refused by rule").substr(0, screenColumns);
            expected.resize(screenColumns, ' ');
            attribute = 0x4F;
        } else {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04u", unsigned(uint16_t(state.topLine + 1)) % 10000);
            expected.assign(reinterpret_cast<const char*>(statusRowFor(0, 0).data()), screenColumns);
            expected.replace(67, 4, digits);
            std::snprintf(digits, sizeof digits, "%03u", unsigned(uint16_t(state.columnOffset + 1)) % 1000);
            expected.replace(76, 3, digits);
        }
        for (uint8_t k = 0; k < screenColumns; ++k) {
            const Cell& cell = video_.at(statusRow, k);
            if (cell.character != uint8_t(expected[k]) || cell.attribute != attribute)
                return "status row column " + std::to_string(k) + " shows " + cellText(cell) + " for topLine " +
                       std::to_string(state.topLine) + ", columnOffset " + std::to_string(state.columnOffset) +
                       (refused ? ", after a refused write" : "");
        }
        return std::nullopt;
    }

    // An entry field's wait: the field shows its text in 70h, the cursor stands inside it, and
    // the rest of the view is as the command wait before it left it.
    Finding checkFieldWait() const {
        const FieldPlace place = fieldPlace();
        for (uint8_t k = 0; k < place.capacity; ++k) {
            const Cell& cell = video_.at(place.start.row, uint8_t(place.start.column + k));
            const uint8_t shown = place.field->text[k] != 0 ? place.field->text[k] : ' ';
            if (cell.character != shown || cell.attribute != fieldAttribute)
                return std::string(place.name) + " cell " + std::to_string(k) + " shows " + cellText(cell) +
                       " for the text byte " + hexByte(place.field->text[k]);
        }
        const Position cursor = video_.cursor();
        if (cursor.row != place.start.row || cursor.column < place.start.column ||
            cursor.column > place.start.column + place.capacity)
            return "while editing " + std::string(place.name) + " the cursor is at row " + std::to_string(cursor.row) +
                   " column " + std::to_string(cursor.column);
        if (mode_ == Mode::fileName) {
            if (Finding f = firstDifference(video_, lastCommandWait_, 0, 0, true, "the view before T")) return f;
            return firstDifference(video_, lastCommandWait_, statusRow, statusRow, true, "the view before T");
        }
        return firstDifference(video_, lastCommandWait_, 0, lastTextRow, true, "the view before the prompt");
    }

    CountingScreen video_;
    std::vector<Key> keys_;
    size_t next_ = 0;
    int escapes_ = 0;
    const Viewer* viewer_ = nullptr;
    Mode mode_ = Mode::command;
    uint8_t command_ = 0;  // the scan code handed out at the last command key wait
    int16_t topBefore_ = 0, offsetBefore_ = 0;
    struct Checked {
        uint32_t revision;
        int16_t topLine, columnOffset;
        uint8_t currentAttribute;
    } checked_{~0u, -1, -1, 0};
    VideoBuffer lastWait_;
    VideoBuffer lastCommandWait_;
    RecordingFiles files_;
    Finding finding_;
};

// Runs the command loop over keys (then Esc) with every check; the first fault found, if any.
inline Finding runCheckedLoop(const DocumentImage& image, std::vector<Key> keys) {
    CheckedKeys checked(std::move(keys));
    Viewer viewer(image, checked.video(), checked, checked.files());
    checked.watch(viewer);
    try {
        runCommandLoop(viewer);
    } catch (const LoopNeverEnds&) {
        return checked.finding() ? checked.finding() : "the viewer keeps waiting for keys after Esc";
    }
    if (checked.finding()) return checked.finding();
    // Esc leaves the document on the screen, row 24 blank in 07h and the cursor on row 23.
    const VideoBuffer& screen = checked.video();
    if (Finding f = firstDifference(screen, checked.lastWaitScreen(), 0, lastTextRow, true, "the view before Esc"))
        return f;
    for (uint8_t k = 0; k < screenColumns; ++k)
        if (screen.at(statusRow, k) != Cell{' ', 0x07})
            return "after Esc row 24 column " + std::to_string(k) + " shows " + cellText(screen.at(statusRow, k));
    if (screen.cursor().row != lastTextRow || screen.cursor().column != 0)
        return "after Esc the cursor is at row " + std::to_string(screen.cursor().row) + " column " +
               std::to_string(screen.cursor().column);
    const std::string_view text(reinterpret_cast<const char*>(image.text()), image.textLength());
    return checked.files().check(text);
}

}  // namespace selfdoc::fuzz
