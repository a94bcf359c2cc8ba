// The current terminal description's capabilities by name, and their parameters filled in.
#include "platform/unix/terminfo/capability_lookup.h"

#include <cstring>

#include "platform/unix/terminfo/parameters.h"
#include "platform/unix/terminfo/terminal_description.h"

namespace selfdoc {

namespace {

// Writes n in decimal; returns the bytes written.
size_t putNumber(int n, char* out) {
    // Digits come out lowest first, so they are gathered here and copied out in reverse: 120 is
    // gathered as 0, 2, 1.
    char digits[12];
    size_t count = 0;
    // The test comes last so that 0 still gives one digit.
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (size_t k = 0; k < count; ++k) out[k] = digits[count - 1 - k];
    return count;
}

// The common capabilities (%i, %p1 %p2 with %d) are formatted here, without the general
// interpreter; returns 0 for anything else.
size_t formatSimple(const char* value, int first, int second, char* out, size_t room) {
    size_t length = 0;
    int parameters[2] = {first, second};
    for (const char* p = value; *p != '\0'; ++p) {
        // Room for 12 more bytes is asked for before each step, as a step may write a whole
        // number. A result that would just fit is therefore refused too: with room 20, the tenth
        // byte is not written and 0 is returned.
        if (length + 12 > room) return 0;
        if (*p != '%') {
            // "$<" opens a padding mark, which is left to removePadding.
            if (*p == '$' && p[1] == '<') return 0;
            out[length++] = *p;
            continue;
        }
        ++p;
        // Both parameters go up by one, from counting at 0 to counting at 1: "\033[%i%p1%d;%p2%dH"
        // with 4 and 9 ends in "5;10H".
        if (*p == 'i') {
            ++parameters[0];
            ++parameters[1];
        } else if (*p == '%') {
            out[length++] = '%';
        } else if (*p == 'p' && (p[1] == '1' || p[1] == '2') && p[2] == '%' && p[3] == 'd') {
            length += putNumber(parameters[p[1] - '1'], out + length);
            p += 3;
        } else {
            return 0;
        }
    }
    return length;
}

}  // namespace

// A capability with its parameters, padding worked out, into out; returns its length.
size_t formatCapability(const char* value, int first, int second, char* out, size_t room) {
    if (value == nullptr) return 0;
    // A length of 0 means either not simple or empty; both go on to the general interpreter, which
    // writes over whatever was left in out.
    if (const size_t length = formatSimple(value, first, second, out, room); length > 0) return length;
    const int parameters[terminfoParameterCount] = {first, second};
    return removePadding(out, expandParameters(value, parameters, out, room));
}

// Reads the forms formatSimple writes: %i before any number, %%, %p1%d and %p2%d.
ParameterFormat::ParameterFormat(const char* value) : value_(value) {
    if (value == nullptr) return;
    // Any return from inside this loop leaves read_ false and leastLength_ 0, so format hands the
    // whole value to formatCapability and the pieces filled so far go unused.
    for (const char* p = value; *p != '\0'; ++p) {
        char literal = *p;
        if (*p == '%') {
            ++p;
            // One increment_ serves all the numbers, so a %i after the first number, which would
            // change only the later ones, makes the value unreadable here.
            if (*p == 'i' && numbers_ == 0) {
                ++increment_;
                continue;
            }
            if (*p == 'p' && (p[1] == '1' || p[1] == '2') && p[2] == '%' && p[3] == 'd') {
                if (numbers_ == mostNumbers) return;
                parameter_[numbers_++] = uint8_t(p[1] - '1');
                p += 3;
                continue;
            }
            if (*p != '%') return;
            literal = '%';
        } else if (*p == '$' && p[1] == '<') {
            return;
        }
        // Literals join the piece that follows the numbers read so far; a sixteenth byte in one
        // piece gives up.
        if (pieceLength_[numbers_] == longestPiece) return;
        pieces_[numbers_][pieceLength_[numbers_]++] = literal;
    }
    // A number takes at least one digit. For "\033[%i%p1%d;%p2%dH" that is 2 for the numbers and 2
    // + 1 + 1 for the pieces, 6 in all.
    leastLength_ = size_t(numbers_);
    for (int piece = 0; piece <= numbers_; ++piece) leastLength_ += pieceLength_[piece];
    read_ = true;
}

size_t ParameterFormat::format(int first, int second, char* out, size_t room) const {
    if (!read_) return formatCapability(value_, first, second, out, room);
    const int parameters[2] = {first + increment_, second + increment_};
    // Large enough for full pieces and 12 bytes per number, (15 + 12) * 4 = 108, so the text can
    // be built before room is looked at.
    char bytes[(longestPiece + 12) * (mostNumbers + 1)];
    size_t length = 0;
    for (int piece = 0;; ++piece) {
        std::memcpy(bytes + length, pieces_[piece], pieceLength_[piece]);
        length += pieceLength_[piece];
        // There is one piece more than there are numbers, so the loop ends between a piece and the
        // number that would follow it.
        if (piece == numbers_) break;
        length += putNumber(parameters[parameter_[piece]], bytes + length);
    }
    // Where formatSimple would give up, so does this.
    if (length == 0 || length + 12 > room) return formatCapability(value_, first, second, out, room);
    std::memcpy(out, bytes, length);
    return length;
}

size_t ParameterFormat::length(int first, int second, size_t room) const {
    if (!read_) return 0;
    const int parameters[2] = {first + increment_, second + increment_};
    size_t length = leastLength_;
    // leastLength_ already holds one digit per number; 120 is divided twice before it falls below
    // 10 and so adds two.
    for (int number = 0; number < numbers_; ++number)
        for (int n = parameters[parameter_[number]]; n >= 10; n /= 10) ++length;
    return length == 0 || length + 12 > room ? 0 : length;
}

const char* capability(const char* name) {
    const char* value = terminalDescription().string(name);
    // An empty capability is treated as absent, so callers have only null to test for.
    return value != nullptr && value[0] == '\0' ? nullptr : value;
}

bool terminalFlag(const char* name) { return terminalDescription().flag(name); }

int terminalNumber(const char* name) { return terminalDescription().number(name); }

}  // namespace selfdoc
