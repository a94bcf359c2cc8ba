// terminfo's parameter language (%p1%d, %?...%t...%e...%;) and its padding marks ($<5>).
#include "platform/unix/terminfo/parameters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace selfdoc {

namespace {

// Runs a capability string as a small stack program. Plain bytes are copied; after a percent sign
// the byte is tried as an operation first and as the start of a printf-like format second, and a
// format that ends in some other byte hands that byte back to the operations. The stack, variables
// and parameters belong to one expansion, so nothing carries over to the next call. Removing
// padding marks is a separate pass, done in place over bytes already produced.
class Expansion {
public:
    Expansion(const int (&parameters)[terminfoParameterCount], char* out, size_t room) : out_(out), room_(room) {
        for (size_t k = 0; k < terminfoParameterCount; ++k) parameters_[k] = parameters[k];
    }
    size_t run(const char* value);

private:
    // A push onto a full stack is dropped and a pop from an empty one gives 0, so a malformed
    // string still runs to its end.
    void push(int value) {
        if (depth_ < sizeof stack_ / sizeof stack_[0]) stack_[depth_++] = value;
    }
    int pop() { return depth_ > 0 ? stack_[--depth_] : 0; }
    void put(char byte) {
        // The NUL itself is not stored. Later bytes are dropped too, and as they return before the
        // room check they cannot count as overflow.
        if (byte == '\0') ended_ = true;
        if (ended_) return;
        if (length_ < room_) out_[length_++] = byte;
        else overflowed_ = true;
    }
    const char* format(const char* at);
    const char* operation(const char* at);
    static const char* skipBranch(const char* at, bool toElse);

    char* out_;
    size_t room_;
    size_t length_ = 0;
    bool overflowed_ = false;
    bool incremented_ = false;
    bool ended_ = false;
    int parameters_[terminfoParameterCount];
    int stack_[20] = {};
    size_t depth_ = 0;
    int variables_[52] = {};
};

// Past the part of a %?...%; not taken: to after its %e (toElse) or its %;.
const char* Expansion::skipBranch(const char* at, bool toElse) {
    int nesting = 0;
    for (; *at != '\0'; ++at) {
        if (at[0] != '%' || at[1] == '\0') continue;
        // Steps over the code as well as the percent sign, so the second half of "%%" is not taken
        // for the start of another code.
        ++at;
        // An inner %? raises the nesting, and its %; lowers it again, so only a %e or %; of the
        // outer conditional stops the skip. Without an else part, a false condition stops at the
        // %;.
        if (*at == '?') ++nesting;
        else if (*at == ';' && nesting-- == 0) return at + 1;
        else if (*at == 'e' && toElse && nesting == 0) return at + 1;
    }
    return at;
}

// %[[:]flags][width[.precision]][doxXs], at just past the %; returns where it ends. Written as
// printf writes an int, of each number's first three digits.
const char* Expansion::format(const char* at) {
    bool left = false, alternate = false, space = false, zeros = false;
    size_t width = 0;
    int precision = -1;
    // The colon lets a minus sign be a flag: straight after the percent sign it would have been
    // taken as subtraction.
    if (*at == ':') ++at;
    // strchr also finds the terminating NUL, hence the separate test for the end of the string.
    for (size_t flags = 0; std::strchr("-# ", *at) != nullptr && *at != '\0' && flags < 7; ++flags, ++at) {
        if (*at == '-') left = true;
        else if (*at == '#') alternate = true;
        else space = true;
    }
    for (int part = 0; part < 2; ++part) {
        if (part == 1) {
            if (*at != '.') break;
            ++at;
            precision = 0;
        }
        size_t digits = 0;
        while (*at >= '0' && *at <= '9') {
            // Further digits are read past but not counted. "%0123d" sets the zero flag and a
            // width of 12, as the leading 0 is one of the three.
            if (digits++ < 3) {
                const size_t digit = size_t(*at - '0');
                if (part == 1) precision = precision * 10 + int(digit);
                else if (digit == 0 && width == 0) zeros = true;  // a leading 0 is the flag
                else width = width * 10 + digit;
            }
            ++at;
        }
    }
    if (*at == '\0') return at;
    // Parameters here are numbers, so there is no text to write; the pop keeps the stack in step.
    if (*at == 's') {
        pop();
        return at + 1;
    }
    // Anything else ends the format and is read as an operation ("%:+d" adds, then writes "d").
    if (std::strchr("doxX", *at) == nullptr) {
        const char* next = operation(at);
        return next != nullptr ? next : at + 1;
    }
    const char conversion = *at;
    const int value = pop();
    const bool negative = conversion == 'd' && value < 0;
    // Negating as unsigned also handles the lowest int, whose magnitude does not fit in an int.
    // The other conversions show the bits as unsigned, so -1 in hexadecimal is ffffffff.
    uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
    const uint32_t base = conversion == 'd' ? 10 : conversion == 'o' ? 8 : 16;
    const char* digitSet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits are stored lowest first and written backwards. The longest case, 32 bits in octal,
    // takes 11.
    char digits[12];
    size_t count = 0;
    for (; magnitude != 0; magnitude /= base) digits[count++] = digitSet[magnitude % base];
    const char* prefix = negative                                        ? "-"
                         : conversion == 'd' && space                    ? " "
                         : alternate && value != 0 && conversion == 'x' ? "0x"
                         : alternate && value != 0 && conversion == 'X' ? "0X"
                                                                         : "";
    const size_t prefixLength = std::strlen(prefix);
    if (precision >= 0) zeros = false;
    // Raising the precision is what puts the leading 0 on an octal number. It has to follow the
    // line above, or it would turn off zero padding: "%#05o" of 8 gives 00010.
    if (alternate && conversion == 'o' && precision < int(count) + 1) precision = int(count) + 1;
    // At least one digit, unless both the number and its precision are zero.
    const size_t shown = value == 0 && precision == 0 ? 0 : std::max(size_t(precision < 0 ? 0 : precision),
                                                                      count + (value == 0 ? 1 : 0));
    // For "%:-6.3d" of -5 the prefix takes 1 and the digits 3, so 2 spaces of padding follow:
    // "-005" and two blanks.
    const size_t filled = std::max(width, prefixLength + shown);
    const size_t padding = filled - prefixLength - shown;
    if (!left && !zeros)
        for (size_t k = 0; k < padding; ++k) put(' ');
    // The sign goes after padding spaces but before padding zeros, so "%05d" of -42 gives -0042.
    for (const char* p = prefix; *p != '\0'; ++p) put(*p);
    if (!left && zeros)
        for (size_t k = 0; k < padding; ++k) put('0');
    for (size_t k = count; k < shown; ++k) put('0');
    while (count > 0) put(digits[--count]);
    if (left)
        for (size_t k = 0; k < padding; ++k) put(' ');
    return at + 1;
}

// Takes the byte after the percent sign and returns where reading goes on, or null when that byte
// is no operation.
const char* Expansion::operation(const char* at) {
    const char code = *at++;
    switch (code) {
    case '%': put('%'); return at;
    case 'c': {
        // Zero goes as 80h; another value with a zero low byte ends the string, as a NUL does.
        const int value = pop();
        put(value == 0 ? char(0x80) : char(value));
        return at;
    }
    case 'i':
        // A repeated %i changes nothing, as the first two parameters go up by one at most once per
        // expansion.
        if (!incremented_) {
            ++parameters_[0];
            ++parameters_[1];
        }
        incremented_ = true;
        return at;
    // The length of a string parameter; with numbers only, it is 0.
    case 'l': pop(); push(0); return at;
    case 'p':
        if (*at < '1' || *at > '9') return at;
        push(parameters_[*at - '1']);
        return at + 1;
    case 'P':
    case 'g': {
        const char name = *at;
        int slot = -1;
        if (name >= 'a' && name <= 'z') slot = name - 'a';
        if (name >= 'A' && name <= 'Z') slot = 26 + name - 'A';
        // Without a letter after it the code does nothing, and the byte is left to be read as
        // text.
        if (slot < 0) return at;
        if (code == 'P') variables_[slot] = pop();
        else push(variables_[slot]);
        return at + 1;
    }
    case '\'':
        if (*at == '\0') return at;
        push((unsigned char)*at);
        return at[1] == '\'' ? at + 2 : at + 1;
    case '{': {
        unsigned number = 0;
        while (*at >= '0' && *at <= '9') number = number * 10 + unsigned(*at++ - '0');
        push(int(number));
        return *at == '}' ? at + 1 : at;
    }
    case '!': push(!pop()); return at;
    case '~': push(~pop()); return at;
    case '?': return at;
    // With parameter 1 at 0, "%?%p1%t1%e2%;" jumps past the %e and writes 2.
    case 't': return pop() != 0 ? at : skipBranch(at, true);
    // Reached by running, not skipping, a %e means the taken part has just ended, so the rest is
    // passed over.
    case 'e': return skipBranch(at, false);
    case ';': return at;
    default: break;
    }
    // The top of the stack is the right operand: "%p1%p2%-" subtracts the second parameter from
    // the first. Sums and products are done unsigned so that they wrap.
    const int second = pop();
    const int first = pop();
    const unsigned a = unsigned(first), b = unsigned(second);
    switch (code) {
    case '+': push(int(a + b)); break;
    case '-': push(int(a - b)); break;
    case '*': push(int(a * b)); break;
    // The lowest int divided by -1 overflows, which is as undefined as dividing by zero; both give
    // 0.
    case '/': push(second == 0 || (second == -1 && first < -0x7FFFFFFF) ? 0 : first / second); break;
    case 'm': push(second == 0 || (second == -1 && first < -0x7FFFFFFF) ? 0 : first % second); break;
    case '&': push(int(a & b)); break;
    case '|': push(int(a | b)); break;
    case '^': push(int(a ^ b)); break;
    case '=': push(first == second); break;
    case '<': push(first < second); break;
    case '>': push(first > second); break;
    case 'A': push(first && second); break;
    case 'O': push(first || second); break;
    default:
        // Puts the operands back in their order, so the format tried next pops the value it would
        // have found.
        push(first);
        push(second);
        return nullptr;
    }
    return at;
}

size_t Expansion::run(const char* value) {
    // A string that names no parameter takes them from the stack, the first on top.
    if (std::string_view(value).find("%p") == std::string_view::npos)
        for (size_t k = terminfoParameterCount; k-- > 0;) push(parameters_[k]);
    for (const char* at = value; *at != '\0';) {
        if (*at != '%') {
            put(*at++);
            continue;
        }
        ++at;
        if (*at == '\0') break;
        const char* next = operation(at);
        at = next != nullptr ? next : format(at);
    }
    return overflowed_ ? 0 : length_;
}

// How far a padding mark at `at` ($<digits[.digits][*][/]>) reaches; 0 where none starts.
// Its closing byte is taken as it comes; a mark cut off by the end is no mark.
size_t paddingLength(const char* at, const char* end) {
    // Three bytes at least, so that the one after "$<" can be read below.
    if (end - at < 3 || at[0] != '$' || at[1] != '<') return 0;
    const char* p = at + 2;
    const auto isDigit = [&] { return p < end && *p >= '0' && *p <= '9'; };
    if (!isDigit() && *p != '.') return 0;
    while (isDigit()) ++p;
    if (p < end && *p == '.') {
        ++p;
        while (isDigit()) ++p;
    }
    while (p < end && (*p == '*' || *p == '/')) ++p;
    return p < end ? size_t(p + 1 - at) : 0;
}

}  // namespace

size_t expandParameters(const char* value, const int (&parameters)[terminfoParameterCount], char* out, size_t room) {
    if (value == nullptr) return 0;
    return Expansion(parameters, out, room).run(value);
}

// Works in place: the write position never passes the read position. "$$<5>" comes out whole,
// because the first $ takes the second with it and leaves no mark to find.
size_t removePadding(char* bytes, size_t length) {
    size_t kept = 0;
    for (size_t k = 0; k < length;) {
        if (const size_t mark = paddingLength(bytes + k, bytes + length); mark > 0) {
            k += mark;
            continue;
        }
        // A $ that begins no mark goes out with the byte after it, whatever that is.
        const bool pair = bytes[k] == '$' && k + 1 < length && bytes[k + 1] != '<';
        bytes[kept++] = bytes[k++];
        if (pair) bytes[kept++] = bytes[k++];
    }
    return kept;
}

}  // namespace selfdoc
