// One terminal description in terminfo's compiled format, read in place from its file's bytes.
#include "platform/unix/terminfo/entry.h"

#include <cstring>

#include "platform/unix/terminfo/capability_names.h"

namespace selfdoc {

namespace {

// Checks a compiled entry once, then answers lookups through pointers into the caller's bytes,
// copying no strings. Reading takes the header, names, flags, numbers, string offsets and string
// table from the front in that order, then the extended section if one follows. A lookup asks for
// the name's standard index first and searches the extended names only when there is none. The
// lookups follow stored offsets unchecked, relying on the checks made while reading.
constexpr int legacyMagic = 0432;    // numbers of 16 bits
constexpr int wideMagic = 01036;     // numbers of 32 bits
constexpr size_t largestEntry = 32768;

// The file as a run of bytes taken from the front, each take checked against the end.
class Reader {
public:
    Reader(const unsigned char* bytes, size_t size) : at_(bytes), end_(bytes + size) {}
    size_t left() const { return size_t(end_ - at_); }
    const unsigned char* take(size_t count) {
        // Comparing with what is left avoids forming a pointer past the end. A refused take moves
        // nothing, while a take of 0 bytes succeeds even at the end, so empty sections pass the
        // null tests.
        if (count > left()) return nullptr;
        const unsigned char* start = at_;
        at_ += count;
        return start;
    }
    // A count from a header: a short that must not be negative.
    bool count(size_t& value) {
        const unsigned char* bytes = take(2);
        // The high byte comes second and its top bit is the sign. Counts thus stay at or below
        // 32767, and the sizes multiplied from them cannot overflow.
        if (bytes == nullptr || (bytes[1] & 0x80) != 0) return false;
        value = size_t(bytes[0] | bytes[1] << 8);
        return true;
    }
    // Evenness is measured from the start of the entry, not by memory address; at an odd position
    // one filler byte is taken, and it fails if there is none.
    bool alignAt(const unsigned char* start) { return (at_ - start) % 2 == 0 || take(1) != nullptr; }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// Put together from single bytes, so the buffer's alignment and the machine's byte order do not
// matter: 0x2C 0x01 is 300, 0xFF 0xFF is -1.
int16_t shortAt(const unsigned char* bytes) { return int16_t(bytes[0] | bytes[1] << 8); }

// An offset into a string table: negative for none; valid only where a whole string begins.
bool offsetFits(const unsigned char* offsets, size_t count, const char* table, size_t tableSize) {
    for (size_t k = 0; k < count; ++k) {
        const int16_t offset = shortAt(offsets + 2 * k);
        if (offset < 0) continue;
        // The bound is tested first, since the length given to memchr would otherwise wrap around.
        // Finding a zero ensures that strlen, and whoever gets the string, stops inside the table.
        if (size_t(offset) >= tableSize || std::memchr(table + offset, '\0', tableSize - size_t(offset)) == nullptr)
            return false;
    }
    return true;
}

}  // namespace

bool TerminfoEntry::read(const unsigned char* bytes, size_t size) {
    *this = TerminfoEntry();
    if (size > largestEntry) return false;
    Reader in(bytes, size);
    const unsigned char* magic = in.take(2);
    if (magic == nullptr) return false;
    const int kind = shortAt(magic);
    if (kind != legacyMagic && kind != wideMagic) return false;
    // The width holds for the numbers of both the standard and the extended section.
    numberSize_ = kind == wideMagic ? 4 : 2;

    size_t namesSize = 0;
    Section standard;
    if (!in.count(namesSize) || !in.count(standard.flagCount) || !in.count(standard.numberCount) ||
        !in.count(standard.stringCount) || !in.count(standard.tableSize))
        return false;
    const auto* names = reinterpret_cast<const char*>(in.take(namesSize));
    // The closing zero lets names() be used as an ordinary C string.
    if (names == nullptr || namesSize == 0 || names[namesSize - 1] != '\0') return false;
    standard.flags = in.take(standard.flagCount);
    if (standard.flags == nullptr || !in.alignAt(bytes)) return false;
    standard.numbers = in.take(standard.numberCount * numberSize_);
    standard.offsets = in.take(standard.stringCount * 2);
    standard.table = reinterpret_cast<const char*>(in.take(standard.tableSize));
    // A later, smaller take can succeed after an earlier one was refused, so each of the three is
    // tested.
    if (standard.numbers == nullptr || standard.offsets == nullptr || standard.table == nullptr ||
        !offsetFits(standard.offsets, standard.stringCount, standard.table, standard.tableSize))
        return false;

    Section extended;
    // What follows the standard strings, where there is anything, is the extended section.
    if (in.alignAt(bytes) && in.left() > 0) {
        // This count is read to step over it; the number of names follows from the three counts
        // before it.
        size_t itemCount = 0;
        if (!in.count(extended.flagCount) || !in.count(extended.numberCount) || !in.count(extended.stringCount) ||
            !in.count(itemCount) || !in.count(extended.tableSize))
            return false;
        extended.flags = in.take(extended.flagCount);
        if (extended.flags == nullptr || !in.alignAt(bytes)) return false;
        extended.numbers = in.take(extended.numberCount * numberSize_);
        extended.offsets = in.take(extended.stringCount * 2);
        // The names' offsets run through flags, numbers and strings in that order, which
        // extendedIndex relies on.
        const size_t nameCount = extended.flagCount + extended.numberCount + extended.stringCount;
        nameOffsets_ = in.take(nameCount * 2);
        extended.table = reinterpret_cast<const char*>(in.take(extended.tableSize));
        if (extended.numbers == nullptr || extended.offsets == nullptr || nameOffsets_ == nullptr ||
            extended.table == nullptr ||
            !offsetFits(extended.offsets, extended.stringCount, extended.table, extended.tableSize))
            return false;
        // The names follow the last of the values.
        size_t namesStart = 0;
        // Offsets need not rise, so the furthest end is sought. Values "ab" at 0 and "c" at 3 end
        // at 3 and 5, so the names start at 5; with no values they start at 0.
        for (size_t k = 0; k < extended.stringCount; ++k) {
            const int16_t offset = shortAt(extended.offsets + 2 * k);
            if (offset >= 0) {
                const size_t end = size_t(offset) + std::strlen(extended.table + offset) + 1;
                if (end > namesStart) namesStart = end;
            }
        }
        // The names' offsets count from here, not from the start of the extended table. As each
        // value ends inside the table, the size left cannot go below zero.
        nameTable_ = extended.table + namesStart;
        nameTableSize_ = extended.tableSize - namesStart;
        // A value may be absent but a name may not: offsetFits lets negative offsets through, and
        // extendedIndex would use one as it stands.
        for (size_t k = 0; k < nameCount; ++k)
            if (shortAt(nameOffsets_ + 2 * k) < 0) return false;
        if (!offsetFits(nameOffsets_, nameCount, nameTable_, nameTableSize_)) return false;
    }
    // Set only after the last check: the lookups take a null names_ for an empty entry, whatever a
    // failed read left in the other fields.
    names_ = names;
    standard_ = standard;
    extended_ = extended;
    return true;
}

int TerminfoEntry::extendedIndex(Kind kind, std::string_view name) const {
    // first is where the names of this kind begin: with 2 flags and 3 numbers, the strings' names
    // start at 5. The index returned counts within the kind, to match that kind's values.
    size_t first = 0, count = extended_.flagCount;
    if (kind != Kind::flag) {
        first = count;
        count = extended_.numberCount;
    }
    if (kind == Kind::string) {
        first += count;
        count = extended_.stringCount;
    }
    for (size_t k = 0; k < count; ++k)
        if (sameName(name, nameTable_ + shortAt(nameOffsets_ + 2 * (first + k)))) return int(k);
    return -1;
}

int TerminfoEntry::numberAt(const Section& section, size_t index) const {
    const unsigned char* at = section.numbers + index * numberSize_;
    // The top byte is shifted as unsigned, because it may reach the sign bit.
    const int32_t value = numberSize_ == 4 ? int32_t(uint32_t(at[0] | at[1] << 8 | at[2] << 16) | uint32_t(at[3]) << 24)
                                           : shortAt(at);
    // Every negative value becomes -1, the one sign for a missing number.
    return value < 0 ? -1 : value;
}

const char* TerminfoEntry::stringAt(const Section& section, size_t index) const {
    const int16_t offset = shortAt(section.offsets + 2 * index);
    // The string lies in the caller's buffer and lasts only as long as that does.
    return offset < 0 ? nullptr : section.table + offset;
}

bool TerminfoEntry::flag(std::string_view name) const {
    if (names_ == nullptr) return false;
    const int index = standardFlagIndex(name);
    // An entry may hold fewer flags than the standard has, so an index past its count means not
    // set, as does any byte other than 1.
    if (index >= 0) return size_t(index) < standard_.flagCount && standard_.flags[index] == 1;
    const int extended = extendedIndex(Kind::flag, name);
    return extended >= 0 && extended_.flags[extended] == 1;
}

int TerminfoEntry::number(std::string_view name) const {
    if (names_ == nullptr) return -1;
    const int index = standardNumberIndex(name);
    // A name with a standard index is settled here, even when missing; the extended numbers are
    // not searched for it.
    if (index >= 0) return size_t(index) < standard_.numberCount ? numberAt(standard_, size_t(index)) : -1;
    const int extended = extendedIndex(Kind::number, name);
    return extended >= 0 ? numberAt(extended_, size_t(extended)) : -1;
}

const char* TerminfoEntry::string(std::string_view name) const {
    if (names_ == nullptr) return nullptr;
    const int index = standardStringIndex(name);
    // The count is checked before the offset is read, since a short entry may end before this
    // index.
    if (index >= 0) return size_t(index) < standard_.stringCount ? stringAt(standard_, size_t(index)) : nullptr;
    const int extended = extendedIndex(Kind::string, name);
    return extended >= 0 ? stringAt(extended_, size_t(extended)) : nullptr;
}

}  // namespace selfdoc
