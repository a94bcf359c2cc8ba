// A terminal description written in terminfo's compiled format, as the reader reads it.
#include "platform/unix/terminfo/entry_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/unix/terminfo/capability_names.h"

namespace selfdoc {

namespace {

// Gathers a terminal's capabilities and serialises them in one pass. The setters look each name up
// in the standard tables: a known name fills the slot at its index, and an unknown one joins a
// list kept in call order. The standard counts are one past the highest index set, so setters may
// be called in any order before the write. The byte sink goes on counting once the room is used up
// but stores nothing more, so one check at the end tells whether everything fitted.
class Output {
public:
    Output(unsigned char* out, size_t room) : out_(out), room_(room) {}
    void byte(unsigned value) {
        if (length_ < room_) out_[length_] = uint8_t(value);
        ++length_;
    }
    void number(int value, size_t size) {
        for (size_t k = 0; k < size; ++k) byte(unsigned(value) >> (8 * k) & 0xFF);
    }
    void text(const char* value) {
        for (const char* p = value; *p != '\0'; ++p) byte(uint8_t(*p));
        byte(0);
    }
    void align() {
        if (length_ % 2 != 0) byte(0);
    }
    size_t length() const { return length_; }
    bool fits() const { return length_ <= room_; }

private:
    unsigned char* out_;
    size_t room_;
    size_t length_ = 0;
};

size_t textSize(const char* value) { return std::strlen(value) + 1; }

}  // namespace

// Only the view and the pointer are kept, so the characters behind both must outlive the call to
// write. Once all 96 slots are taken, further names are ignored.
void TerminfoWriter::extend(std::string_view name, Kind kind, int number, const char* text) {
    if (extendedCount_ < std::size(extended_)) extended_[extendedCount_++] = {name, kind, number, text};
}

void TerminfoWriter::flag(std::string_view name) {
    const int index = standardFlagIndex(name);
    if (index < 0) return extend(name, Kind::flag, 1, nullptr);
    flags_[index] = true;
    flagCount_ = std::max(flagCount_, size_t(index) + 1);
}

void TerminfoWriter::number(std::string_view name, int value) {
    const int index = standardNumberIndex(name);
    if (index < 0) return extend(name, Kind::number, value, nullptr);
    // Slots start at 0, which would read as a real value, so those skipped on the way to a higher
    // index are marked absent with -1. With a count of 1 and index 3, slots 1 and 2 become -1 and
    // the count becomes 4.
    for (size_t k = numberCount_; k < size_t(index); ++k) numbers_[k] = -1;
    numbers_[index] = value;
    numberCount_ = std::max(numberCount_, size_t(index) + 1);
}

void TerminfoWriter::string(std::string_view name, const char* value) {
    const int index = standardStringIndex(name);
    if (index < 0) return extend(name, Kind::string, 0, value);
    strings_[index] = value;
    stringCount_ = std::max(stringCount_, size_t(index) + 1);
}

size_t TerminfoWriter::write(unsigned char* out, size_t room) const {
    const size_t numberSize = wide_ ? 4 : 2;
    size_t tableSize = 0;
    for (size_t k = 0; k < stringCount_; ++k)
        if (strings_[k] != nullptr) tableSize += textSize(strings_[k]);

    Output o(out, room);
    o.number(wide_ ? 01036 : 0432, 2);
    for (const size_t field : {textSize(names_), flagCount_, numberCount_, stringCount_, tableSize}) o.number(int(field), 2);
    o.text(names_);
    for (size_t k = 0; k < flagCount_; ++k) o.byte(flags_[k] ? 1 : 0);
    o.align();
    for (size_t k = 0; k < numberCount_; ++k) o.number(numbers_[k], numberSize);
    size_t offset = 0;
    for (size_t k = 0; k < stringCount_; ++k) {
        // Offsets are running sums of the sizes of the strings present, so the text loop below
        // must keep the same order. "ab" then "c" get offsets 0 and 3 in a table of 5 bytes.
        o.number(strings_[k] != nullptr ? int(offset) : -1, 2);
        if (strings_[k] != nullptr) offset += textSize(strings_[k]);
    }
    for (size_t k = 0; k < stringCount_; ++k)
        if (strings_[k] != nullptr) o.text(strings_[k]);
    if (extendedCount_ == 0) return o.fits() ? o.length() : 0;

    // The extended section lists its flags, numbers and strings in turn, each kind's names with it.
    o.align();
    size_t counts[3] = {};
    size_t valuesSize = 0, namesSize = 0;
    for (size_t k = 0; k < extendedCount_; ++k) {
        ++counts[size_t(extended_[k].kind)];
        if (extended_[k].kind == Kind::string) valuesSize += textSize(extended_[k].text);
        namesSize += extended_[k].name.size() + 1;
    }
    // The fourth field counts offsets: one for each string value and one for each name of whatever
    // kind. A flag AX and a string XM with text "ab" give counts 1, 0, 1, then 3 offsets and 3 + 6
    // = 9 bytes of text.
    for (const size_t field : {counts[0], counts[1], counts[2], counts[2] + extendedCount_, valuesSize + namesSize})
        o.number(int(field), 2);
    const auto each = [&](Kind kind, auto&& action) {
        for (size_t k = 0; k < extendedCount_; ++k)
            if (extended_[k].kind == kind) action(extended_[k]);
    };
    each(Kind::flag, [&](const Extended&) { o.byte(1); });
    o.align();
    each(Kind::number, [&](const Extended& e) { o.number(e.number, numberSize); });
    offset = 0;
    each(Kind::string, [&](const Extended& e) {
        o.number(int(offset), 2);
        offset += textSize(e.text);
    });
    // Name offsets start again at 0, counted from the end of the string values. They run by kind,
    // as the values do, so that the nth name belongs to the nth value.
    offset = 0;
    for (const Kind kind : {Kind::flag, Kind::number, Kind::string})
        each(kind, [&](const Extended& e) {
            o.number(int(offset), 2);
            offset += e.name.size() + 1;
        });
    each(Kind::string, [&](const Extended& e) { o.text(e.text); });
    for (const Kind kind : {Kind::flag, Kind::number, Kind::string})
        each(kind, [&](const Extended& e) {
            for (const char c : e.name) o.byte(uint8_t(c));
            o.byte(0);
        });
    return o.fits() ? o.length() : 0;
}

}  // namespace selfdoc
