// The one-line entry field shared by go to line, find and write or print, and its prompts.
#include "viewer/input_field.h"

#include "console/scan_codes.h"

namespace selfdoc {

namespace {

constexpr uint8_t backspaceCharacter = 0x08;
constexpr int8_t lastControlCode = 0x1B;

// Paints capacity blanks in 70h at the cursor, then the text; the cursor stays on the first cell.
void drawField(Screen& screen, const InputField& field) {
    const Position start = screen.cursor();
    screen.writeCell(' ', fieldAttribute, field.capacity);
    for (uint8_t k = 0; k < field.capacity && field.text[k] != 0; ++k) {
        screen.setCursor(start.row, uint8_t(start.column + k));
        screen.writeCell(field.text[k], fieldAttribute, 1);
    }
    screen.setCursor(start.row, start.column);
}

void clearField(InputField& field) {
    for (uint8_t k = 0; k < field.capacity; ++k) field.text[k] = 0;
}

// One entry in progress: the field, its first cell on the screen, and the editing place.
// The cursor always stands at the start column plus the place (0 ... capacity).
struct Editing {
    Screen& screen;
    InputField& field;
    Position start;
    uint8_t place = 0;

    void placeCursor() { screen.setCursor(start.row, uint8_t(start.column + place)); }

    void redraw() {
        screen.setCursor(start.row, start.column);
        drawField(screen, field);
        placeCursor();
    }
};

// Closes the gap at place k: the bytes after it move one towards the start, the final zero included.
void deleteAt(Editing& editing) {
    auto& text = editing.field.text;
    for (uint8_t j = uint8_t(editing.place + 1); j <= editing.field.capacity; ++j) text[j - 1] = text[j];
    editing.redraw();
}

void moveLeft(Editing& editing) {
    if (editing.place == 0) return;
    auto& text = editing.field.text;
    // A trailing space is dropped; the cell it showed is blank already.
    if (text[editing.place] == 0 && text[editing.place - 1] == ' ') text[editing.place - 1] = 0;
    --editing.place;
    editing.placeCursor();
}

void moveRight(Editing& editing) {
    if (editing.place >= editing.field.capacity) return;
    auto& text = editing.field.text;
    if (text[editing.place] == 0) text[editing.place] = ' ';  // the text grows by one space
    ++editing.place;
    editing.placeCursor();
}

void clearAndRestart(Editing& editing) {
    clearField(editing.field);
    editing.place = 0;
    editing.redraw();
}

void backspace(Editing& editing) {
    if (editing.place == 0) return;
    --editing.place;
    deleteAt(editing);
}

bool isCharacter(const Editing& editing, uint8_t character) {
    return editing.place < editing.field.capacity && int8_t(character) > lastControlCode;
}

// Insert mode shifts the rest of the text one place on (its last character is lost) and redraws.
void typeCharacter(Editing& editing, uint8_t character, uint8_t insertMode) {
    auto& text = editing.field.text;
    if (insertMode != 0) {
        for (int j = editing.field.capacity - 2; j >= editing.place; --j) text[j + 1] = text[j];
        editing.redraw();
    }
    text[editing.place] = character;
    editing.screen.writeCell(character, fieldAttribute, 1);
    ++editing.place;
    editing.placeCursor();
}

}  // namespace

uint8_t editField(Screen& screen, KeyPort& keys, InputField& field, uint8_t& insertMode) {
    Editing editing{screen, field, screen.cursor()};
    editing.redraw();
    for (;;) {
        const Key key = keys.waitKey();
        if (key.character == escapeCharacter) {
            clearField(field);
            return escapeCharacter;
        }
        if (key.character == enterCharacter) return enterCharacter;
        // Editing keys are judged by their scan code, so the keypad edits even with NumLock on.
        if (key.scan == scan::del) {
            deleteAt(editing);
        } else if (key.scan == scan::left) {
            moveLeft(editing);
        } else if (key.scan == scan::right) {
            moveRight(editing);
        } else if (key.scan == scan::insert) {
            insertMode = insertMode == 0 ? 1 : 0;
        } else if (key.scan == scan::home || key.scan == scan::end) {
            clearAndRestart(editing);
        } else if (key.character == backspaceCharacter) {
            backspace(editing);
        } else if (isCharacter(editing, key.character)) {
            typeCharacter(editing, key.character, insertMode);
        }
    }
}

uint8_t fieldLength(const InputField& field) {
    uint8_t n = 0;
    while (n < field.capacity && field.text[n] != 0) ++n;
    return n;
}

void writePrompt(Screen& screen, const Prompt& prompt) {
    for (size_t k = 0; k < prompt.size() && prompt[k] != 0; ++k) screen.teletype(prompt[k]);
}

}  // namespace selfdoc
