// The entry field: editing keys, overwrite and insert, what is redrawn, and keys that are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "viewer/input_field.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using namespace test;

// Drives editField with scripted keys over an in-memory screen and checks the text, the editing
// place, the insert mode and what was redrawn. FieldRig joins the parts: edit queues the keys,
// puts the cursor here and calls editField, which asks RecordingKeys for each key. That wait
// closes the list of cell writes made since the previous one, runs the optional checks and only
// then takes the key from the script. The tests thus see the field exactly as it stood before each
// key.
constexpr Position fieldStart{24, 15};

// One call of writeCell: a run of count equal cells that starts at the cursor position of that
// moment.
struct Write {
    Position at;
    uint8_t character, attribute;
    uint16_t count;
};

// An in-memory screen that keeps every cell write made between two key waits of its keys.
class RecordingScreen final : public VideoBuffer {
public:
    void writeCell(uint8_t character, uint8_t attribute, uint16_t count) override {
        // Noted before the base class writes, so the position is the one the caller had set.
        writes_.push_back({cursor(), character, attribute, count});
        VideoBuffer::writeCell(character, attribute, count);
    }
    // Closes the writes before a key wait.
    void endWrites() {
        // Pushed even when nothing was drawn, so that entry k always belongs to wait k.
        writesBeforeWait.push_back(writes_);
        writes_.clear();
    }
    // Writes made after the last key was handed out. No further wait closes these, so this is the
    // place to see what an ending key drew.
    const std::vector<Write>& writesSinceLastWait() const { return writes_; }

    std::vector<std::vector<Write>> writesBeforeWait;  // entry k: the writes before wait k

private:
    std::vector<Write> writes_;
};

// Scripted keys over a recording screen; onWait runs at every wait, before the key is handed out.
class RecordingKeys final : public KeyPort {
public:
    // Both this object and its script watch the same screen: one for the writes, the other for the
    // picture and cursor of each wait.
    explicit RecordingKeys(RecordingScreen& screen) : screen_(screen), script_(screen) {}
    Key waitKey() override {
        screen_.endWrites();
        // Runs before the script records this wait, so a check reads the live screen and not
        // waits().back(). Calling an empty std::function would throw, hence the test.
        if (onWait) onWait();
        return script_.waitKey();
    }
    // Appends to the script, so one rig can go through several entries in a row.
    void add(std::vector<Key> keys) { script_.add(std::move(keys)); }
    const std::vector<ScriptedKeys::Wait>& waits() const { return script_.waits(); }

    std::function<void()> onWait;

private:
    // A reference only: the screen must outlive the keys.
    RecordingScreen& screen_;
    ScriptedKeys script_;
};

struct FieldRig {
    FieldRig(uint8_t capacity, std::string_view old, uint8_t mode = 0) : field(capacity), insertMode(mode) {
        // The old text must fit the capacity. No ending zero is written, as the rest of the
        // field's text is taken to be zero.
        for (size_t k = 0; k < old.size(); ++k) field.text[k] = uint8_t(old[k]);
    }

    // The script must end the entry with Enter or Esc, or editField goes on asking for keys.
    // Returns the character that ended it. The text and the insert mode stay in the rig for a
    // later call.
    uint8_t edit(std::vector<Key> script) {
        keys.add(std::move(script));
        // The field is drawn from wherever the cursor is, so it has to be set again for each
        // entry.
        video.setCursor(fieldStart.row, fieldStart.column);
        return editField(video, keys, field, insertMode);
    }

    std::string text() const { return std::string(reinterpret_cast<const char*>(field.text.data()), fieldLength(field)); }

    // The field's cells on the screen, as characters.
    std::string cells() const {
        std::string out;
        for (uint8_t k = 0; k < field.capacity; ++k)
            out += char(video.at(fieldStart.row, uint8_t(fieldStart.column + k)).character);
        return out;
    }

    // The editing place shown by the cursor when the last key was read.
    int place() const { return keys.waits().back().cursor.column - fieldStart.column; }

    // What must hold whenever the field waits for a key.
    void checkAtEveryWait() {
        // The lambda keeps a pointer to this rig, so the rig must not be copied or moved
        // afterwards.
        keys.onWait = [this] {
            const Position cursor = video.cursor();
            EXPECT_EQ(cursor.row, fieldStart.row);
            EXPECT_GE(cursor.column, fieldStart.column);
            // The place may be one past the last cell: with capacity 4 the cursor may stand in
            // columns 15 to 19.
            EXPECT_LE(cursor.column, fieldStart.column + field.capacity) << "cursor past the cell after the last cell";
            const uint8_t n = fieldLength(field);
            // Runs up to and including index capacity, the byte that still ends the text when the
            // field is full. A failing ASSERT leaves only this lambda, not the test.
            for (int k = n; k <= field.capacity; ++k) ASSERT_EQ(field.text[k], 0) << "hole in the text at " << k;
            // The cells must show the text and then blanks to the field's end, so a character left
            // over from a longer text is caught at the next key.
            EXPECT_EQ(cells(), text() + std::string(field.capacity - n, ' ')) << "screen and text disagree";
            for (uint8_t k = 0; k < field.capacity; ++k)
                EXPECT_EQ(video.at(fieldStart.row, uint8_t(fieldStart.column + k)).attribute, fieldAttribute);
        };
    }

    // Declared before keys, which is built with a reference to it: members are constructed in this
    // order and destroyed in reverse.
    RecordingScreen video;
    RecordingKeys keys{video};
    InputField field;
    // Handed to editField, which flips it on Ins, so the mode lasts from one edit to the next.
    uint8_t insertMode;
};

Key key(uint8_t character, uint8_t scan) { return {character, scan}; }

TEST(InputField, EditingKeysChangeTheTextAndMoveThePlace) {
    using namespace keys;
    struct Case {
        const char* what;
        uint8_t capacity;
        const char* old;
        uint8_t insertMode;
        std::vector<Key> keys;  // Enter is added
        std::string text;
        // Counted from 0 as the cursor showed it when Enter was read, so capacity means the cell
        // after the last.
        int place;
    };
    // Right beyond the text adds a space and Left takes a trailing one away: from "ab" four Rights
    // give "ab  " at place 4, and two Lefts lead back to "ab" at place 2. Insertion pushes the
    // last character out of a full field, so 9 before "1234" gives "9123". At the cell after the
    // last there is nothing to push, and the character is refused.
    const Case cases[] = {
        {"Enter on an empty field", 4, "", 0, {}, "", 0},
        {"overwrite replaces the old entry's first character", 4, "12", 0, typing("5"), "52", 1},
        {"insert puts the character in front", 4, "12", 1, typing("5"), "512", 1},
        {"overwrite at the end of the text appends", 4, "12", 0, std::vector<Key>{right, right} + typing("3"), "123", 3},
        {"a full field refuses further characters", 4, "", 0, typing("12345"), "1234", 4},
        {"insert in a full field drops the last character", 4, "1234", 1, typing("9"), "9123", 1},
        {"insert on the last cell of a full field", 4, "1234", 1, std::vector<Key>{right, right, right} + typing("9"),
         "1239", 4},
        {"insert at the cell after the last is refused", 4, "1234", 1,
         std::vector<Key>{right, right, right, right} + typing("9"), "1234", 4},
        {"Right pads with spaces", 4, "", 0, {right, right}, "  ", 2},
        {"Right stops at the cell after the last", 4, "ab", 0, {right, right, right, right, right, right}, "ab  ", 4},
        {"Right over text only moves", 4, "abc", 0, {right}, "abc", 1},
        {"Left drops a trailing space added by Right", 4, "", 0, {right, right, right, left}, "  ", 2},
        {"Left back over every padding space", 4, "ab", 0, {right, right, right, right, left, left}, "ab", 2},
        {"Left drops a typed trailing space", 4, "", 0, typing("a ") + std::vector<Key>{left}, "a", 1},
        {"Left keeps a space that is not last", 4, "a b", 0, {right, right, left}, "a b", 1},
        {"Left keeps the last character when it is no space", 4, "ab", 0, {right, right, left}, "ab", 1},
        {"Left at the first cell does nothing", 4, "ab", 0, {left}, "ab", 0},
        {"Home empties the field; typing starts over", 4, "1234", 0, std::vector<Key>{right, right, home} + typing("7"),
         "7", 1},
        {"End empties the field too", 4, "1234", 0, {right, end}, "", 0},
        {"Del closes the gap at the place", 4, "1234", 0, {right, del}, "134", 1},
        {"Del at the end of the text", 4, "12", 0, {right, right, del}, "12", 2},
        {"Del at the cell after the last", 4, "1234", 0, {right, right, right, right, del}, "1234", 4},
        {"Del on the last cell of a full field", 4, "1234", 0, {right, right, right, del}, "123", 3},
        {"Backspace removes the character before the place", 4, "1234", 0, {right, right, backspace}, "134", 1},
        {"Backspace after the last cell", 4, "1234", 0, {right, right, right, right, backspace}, "123", 3},
        {"Backspace at the first cell does nothing", 4, "1234", 0, {backspace}, "1234", 0},
        {"Ctrl+H is Backspace", 4, "12", 0, {right, key(0x08, 0x23)}, "2", 0},
        {"Ins toggles between insert and overwrite", 4, "12", 0, std::vector<Key>{insert} + typing("5") +
                                                                      std::vector<Key>{insert} + typing("6"),
         "562", 2},
        {"a 63-character field takes 63 characters", 63, "", 0, typing(std::string(70, 'x')), std::string(63, 'x'),
         63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldRig rig(c.capacity, c.old, c.insertMode);
        rig.checkAtEveryWait();
        // Enter is appended here, so the rows hold only the keys under test.
        EXPECT_EQ(rig.edit(c.keys + std::vector<Key>{enter}), enterCharacter);
        EXPECT_EQ(rig.text(), c.text);
        EXPECT_EQ(rig.place(), c.place);
    }
}

TEST(InputField, KeypadKeysActByTheirScanCodes) {
    // With NumLock on the keypad delivers digits, but the scan code is judged first.
    struct Case {
        Key key;
        const char* text;
        int place;
    };
    // The place is 1 when the key arrives. Keypad 4, 6, 1, 7 and the point act as Left, Right,
    // End, Home and Del, while 2, 3, 5, 8 and 9 have scan codes that edit nothing and so type
    // their digit over the '2'.
    const Case cases[] = {
        {key('4', 0x4B), "12", 0},   {key('6', 0x4D), "12", 2},  {key('.', 0x53), "1", 1},
        {key('1', 0x4F), "", 0},     {key('7', 0x47), "", 0},    {key('2', 0x50), "12", 2},
        {key('8', 0x48), "18", 2},   {key('3', 0x51), "13", 2},  {key('9', 0x49), "19", 2},
        {key('5', 0x4C), "15", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key.character);
        FieldRig rig(4, "12");
        rig.checkAtEveryWait();
        rig.edit({keys::right, c.key, keys::enter});
        EXPECT_EQ(rig.text(), c.text);
        EXPECT_EQ(rig.place(), c.place);
    }
    FieldRig rig(4, "12");
    // Keypad 0 types nothing but switches to insert, so the 5 goes in front of "12" instead of
    // over the '1'.
    rig.edit({key('0', 0x52), keys::typed('5'), keys::enter});
    EXPECT_EQ(rig.text(), "512") << "keypad 0 is Ins";
    EXPECT_EQ(rig.insertMode, 1);
}

TEST(InputField, OnlyCharacterCodes1CTo7FAreTyped) {
    for (int code = 0; code < 256; ++code) {
        // These three edit the field or end the entry by their character code, so they cannot show
        // whether a code is typed.
        if (code == 0x08 || code == 0x0D || code == 0x1B) continue;  // Backspace, Enter, Esc
        SCOPED_TRACE(testing::Message() << "character code " << code);
        FieldRig rig(4, "");
        rig.checkAtEveryWait();
        // Scan code 00h matches no editing key, which leaves the decision to the character code
        // alone.
        rig.edit({key(uint8_t(code), 0x00), keys::enter});
        const bool accepted = code >= 0x1C && code <= 0x7F;
        EXPECT_EQ(rig.text(), accepted ? std::string(1, char(code)) : "");
    }
}

TEST(InputField, EscEmptiesTheTextWithoutTouchingTheScreen) {
    FieldRig rig(4, "12");
    // Overwriting at place 1 turns "12" into "13" before Esc. The text is then all zero, yet the
    // cells still show "13", since Esc leaves the redrawing to its caller.
    EXPECT_EQ(rig.edit({keys::right, keys::typed('3'), keys::esc}), escapeCharacter);
    for (uint8_t b : rig.field.text) EXPECT_EQ(b, 0);
    // Esc was the last key, so this list holds whatever it drew.
    EXPECT_TRUE(rig.video.writesSinceLastWait().empty());
    EXPECT_EQ(rig.cells(), "13  ");
}

TEST(InputField, StartPaintsTheBackgroundInOneWriteThenTheOldText) {
    FieldRig rig(4, "12");
    rig.insertMode = 1;
    rig.edit({keys::enter});
    // Entry 0 is what editField drew before it asked for the first key.
    const std::vector<Write>& writes = rig.video.writesBeforeWait.at(0);
    // One write for the blank background and one for each of the two old characters.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].count, 4);
    EXPECT_EQ(writes[0].character, ' ');
    EXPECT_EQ(writes[0].attribute, fieldAttribute);
    EXPECT_EQ(writes[0].at.column, fieldStart.column);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(writes[k].count, 1);
        EXPECT_EQ(writes[k].character, "12"[k - 1]);
        EXPECT_EQ(writes[k].attribute, fieldAttribute);
        EXPECT_EQ(writes[k].at.column, fieldStart.column + k - 1);
    }
    EXPECT_EQ(rig.place(), 0);
    // The field covers columns 15 to 18; column 19 can hold the cursor but must keep the screen's
    // own attribute.
    EXPECT_EQ(rig.video.at(24, 19).attribute, 0x07) << "the cell after the field is not painted";
}

TEST(InputField, OnlyStartDelBackspaceInsertTypingAndHomeEndRedraw) {
    using namespace keys;
    enum Drawn { nothing, oneCell, field };
    struct Case {
        const char* what;
        uint8_t insertMode;
        Key key;  // pressed with the place on the 'b' of "abc"
        Drawn drawn;
    };
    const Case cases[] = {
        {"Left", 0, left, nothing},       {"Right", 0, right, nothing},        {"Ins", 0, insert, nothing},
        {"overwrite typing", 0, typed('x'), oneCell}, {"insert typing", 1, typed('x'), field},
        {"Del", 0, del, field},           {"Backspace", 0, backspace, field},  {"Home", 0, home, field},
        {"End", 0, end, field},           {"a refused key", 0, key(0x01, 0x1E), nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldRig rig(8, "abc", c.insertMode);
        // Right moves the place onto the 'b' and stays within the text, so it adds no space.
        rig.edit({right, c.key, enter});
        // Wait 0 comes before Right, wait 1 before the key under test and wait 2 before Enter, so
        // entry 2 holds only what that key drew.
        const std::vector<Write>& writes = rig.video.writesBeforeWait.at(2);
        // A full redraw shows by its first write, the background run over all 8 cells. The
        // characters that follow are not counted.
        const bool paintsField = !writes.empty() && writes[0].count == 8 && writes[0].at.column == fieldStart.column;
        switch (c.drawn) {
        case nothing:
            EXPECT_TRUE(writes.empty());
            break;
        case oneCell:
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].count, 1);
            // The overwritten 'b' is the field's second cell, column 16.
            EXPECT_EQ(writes[0].at.column, fieldStart.column + 1);
            break;
        case field:
            EXPECT_TRUE(paintsField);
            break;
        }
    }
}

TEST(InputField, InsertModeIsSharedAndKeptBetweenEntries) {
    FieldRig first(4, "");
    first.edit({keys::insert, keys::enter});
    EXPECT_EQ(first.insertMode, 1);
    // Takes over the mode the first field ended with, as a caller with a single shared setting
    // would.
    FieldRig second(4, "12", first.insertMode);
    second.edit({keys::typed('5'), keys::esc});
    // In overwrite mode the result would be "56" as well, so the kept mode is checked separately
    // above the text.
    second.edit({keys::typed('5'), keys::typed('6'), keys::enter});
    EXPECT_EQ(second.insertMode, 1);
    EXPECT_EQ(second.text(), "56") << "Esc emptied the field, so the next entry starts empty";
}

// Any key in any state: the text stays zero-terminated without holes, the screen shows it,
// and the cursor stays within the field and the cell after it.
TEST(InputField, EveryKeyIsSafe) {
    for (uint8_t capacity : {uint8_t(1), uint8_t(4), uint8_t(63)}) {
        SCOPED_TRACE(testing::Message() << "capacity " << int(capacity));
        FieldRig rig(capacity, "");
        rig.checkAtEveryWait();
        // A fixed seed gives the same keys in every run, so a failure can be repeated.
        uint32_t seed = 12345;
        std::vector<Key> script;
        for (int k = 0; k < 20000; ++k) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on every
            // platform.
            seed = seed * 1103515245u + 12345u;
            const uint8_t character = uint8_t(seed >> 16);
            const uint8_t scan = uint8_t(seed >> 24);
            // Half the keys are the editing keys, so the field is often full, long and short.
            const uint8_t editing[] = {0x53, 0x4B, 0x4D, 0x52, 0x47, 0x4F, 0x4D, 0x4D};
            // Bit 8 chooses between an editing key and a random scan code, and bits 9 to 11 pick
            // one of the eight. These bits do not overlap those of the character and the scan
            // code. Right fills three of the eight places, against one each for Home and End,
            // which empty the field.
            script.push_back(seed & 0x100 ? Key{character, editing[(seed >> 9) & 7]} : Key{character, scan});
        }
        rig.keys.add(script);
        size_t entries = 0;
        // Enter and Esc turn up at random and end an entry, so editField is started again. One
        // wait is recorded for each key, which makes the number of waits the number of keys used.
        while (rig.keys.waits().size() < script.size()) {
            rig.video.setCursor(fieldStart.row, fieldStart.column);
            const uint8_t ending = editField(rig.video, rig.keys, rig.field, rig.insertMode);
            ASSERT_TRUE(ending == enterCharacter || ending == escapeCharacter);
            if (ending == escapeCharacter) {
                for (uint8_t b : rig.field.text) ASSERT_EQ(b, 0);
            }
            ++entries;
        }
        // Guards the test itself: the keys must really have ended and restarted the entry many
        // times.
        EXPECT_GT(entries, 10u);
    }
}

// A capacity outside the range is moved to the nearest limit: 0 becomes 1 and 200 the maximum,
// while 64 is kept.
TEST(InputField, CapacityIsHeldToItsRange) {
    EXPECT_EQ(InputField(0).capacity, 1);
    EXPECT_EQ(InputField(200).capacity, maxFieldCapacity);
    EXPECT_EQ(InputField(64).capacity, 64);
}

TEST(InputField, PromptIsACarriageReturnTheWordsAndBlanksToTheEightiethByte) {
    const Prompt prompt = promptFor("Enter string:");
    EXPECT_EQ(prompt[0], 0x0D);
    // Bytes 1 to 79: the 13 characters of the words and 66 blanks. With the carriage return in
    // front that makes 80 bytes, and the ending zero is at index 80.
    EXPECT_EQ(std::string(prompt.begin() + 1, prompt.begin() + 80), "Enter string:" + std::string(66, ' '));
    EXPECT_EQ(prompt[80], 0);
}

}  // namespace
}  // namespace selfdoc
