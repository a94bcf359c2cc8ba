// The name DOS ran this program by, which it keeps behind the strings of the program's environment.
#include "platform/dos/own_program.h"

namespace selfdoc::dos {

namespace {

// DOS keeps at most 32 KB of environment.
constexpr uint16_t environmentLimit = 0x8000;

// The segment of the environment, from the word at 2Ch of the PSP (the code segment's start).
uint16_t environmentSegment() {
    uint16_t segment;
    asm volatile("movw %%cs:0x2c, %0" : "=r"(segment));
    return segment;
}

uint8_t environmentByte(uint16_t segment, uint16_t at) {
    uint8_t byte;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(byte) : "r"(segment), "r"(uint32_t(at)));
    return byte;
}

}  // namespace

// The environment: strings "NAME=value", each ended by a zero, then an empty one; then a count
// of further strings (1 from DOS 3 on) and the program's name.
bool ownProgramName(char* out, uint16_t size) {
    const uint16_t segment = environmentSegment();
    if (segment == 0) return false;
    uint16_t at = 0;
    while (environmentByte(segment, at) != 0) {
        while (at < environmentLimit && environmentByte(segment, at) != 0) ++at;
        if (++at >= environmentLimit) return false;
    }
    if (environmentByte(segment, uint16_t(at + 1)) == 0 && environmentByte(segment, uint16_t(at + 2)) == 0)
        return false;
    at = uint16_t(at + 3);
    for (uint16_t k = 0; k < size; ++k, ++at) {
        out[k] = char(environmentByte(segment, at));
        if (out[k] == 0) return k > 0;
    }
    return false;
}

}  // namespace selfdoc::dos
