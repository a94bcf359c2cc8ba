// The name DOS ran this program by, which it keeps behind the strings of the program's environment.
#include "platform/dos/own_program.h"

namespace selfdoc::dos {

namespace {

// DOS keeps at most 32 KB of environment.
constexpr uint16_t environmentLimit = 0x8000;

// Byte `at` of the environment, whose segment is the word at 2Ch of the PSP (the code segment's start).
[[gnu::noinline]] uint8_t environmentByte(uint16_t at) {
    uint8_t byte;
    asm volatile("movw %%cs:0x2c, %%fs\n\tmovb %%fs:(%k1), %0" : "=q"(byte) : "r"(uint32_t(at)));
    return byte;
}

bool hasEnvironment() {
    uint16_t segment;
    asm volatile("movw %%cs:0x2c, %0" : "=r"(segment));
    return segment != 0;
}

}  // namespace

// The environment: strings "NAME=value", each ended by a zero, then one more zero; then a
// count of further strings (1 from DOS 3 on) and the program's name.
bool ownProgramName(char* out, uint16_t size) {
    if (!hasEnvironment()) return false;
    uint16_t end = 0;
    for (uint8_t previous = 0;; previous = environmentByte(end++)) {
        if (end == environmentLimit) return false;
        if (previous == 0 && environmentByte(end) == 0) break;
    }
    if (environmentByte(uint16_t(end + 1)) == 0 && environmentByte(uint16_t(end + 2)) == 0) return false;
    for (uint16_t k = 0; k < size; ++k) {
        out[k] = char(environmentByte(uint16_t(end + 3 + k)));
        if (out[k] == 0) return k > 0;
    }
    return false;
}

}  // namespace selfdoc::dos
