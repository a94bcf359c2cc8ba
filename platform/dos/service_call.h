// The one way the DOS viewer reaches the BIOS and DOS: a software interrupt that keeps every register.
#pragma once

#include <cstdint>

namespace selfdoc::dos {

// The registers a service takes and gives back; carry is the failure flag of the DOS file calls.
// SI and DI only go in (DS:SI and ES:DI point at names for some DOS calls).
struct ServiceRegisters {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint8_t carry = 0;
    uint16_t si = 0;
    uint16_t di = 0;
};

constexpr uint16_t pair(uint8_t high, uint8_t low) { return uint16_t(high << 8 | low); }
constexpr uint8_t high(uint16_t word) { return uint8_t(word >> 8); }
constexpr uint8_t low(uint16_t word) { return uint8_t(word & 0xFF); }

// Offset of an object in the program's one segment, as a service takes it in DX.
inline uint16_t offsetOf(const void* object) { return uint16_t(reinterpret_cast<uintptr_t>(object)); }

// Runs int `vector` with AX-DX from r and puts AX-DX and the carry flag back into r. The
// compiled code keeps 32-bit values in registers and some BIOSes clobber their upper
// halves (and BP or DS on a scroll), so every register is saved and restored around it.
template <uint8_t vector>
inline void callService(ServiceRegisters& r) {
    static_assert(__builtin_offsetof(ServiceRegisters, carry) == 8);
    static_assert(__builtin_offsetof(ServiceRegisters, si) == 10 && __builtin_offsetof(ServiceRegisters, di) == 12);
    asm volatile(
        "pushal\n\t"
        "pushl %%esi\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "movw 0(%%esi), %%ax\n\t"
        "movw 2(%%esi), %%bx\n\t"
        "movw 4(%%esi), %%cx\n\t"
        "movw 6(%%esi), %%dx\n\t"
        "movw 12(%%esi), %%di\n\t"
        "movw 10(%%esi), %%si\n\t"
        "int %[vector]\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%esi\n\t"
        "movw %%ax, 0(%%esi)\n\t"
        "movw %%bx, 2(%%esi)\n\t"
        "movw %%cx, 4(%%esi)\n\t"
        "movw %%dx, 6(%%esi)\n\t"
        "setc 8(%%esi)\n\t"
        "popal"
        :
        : "S"(&r), [vector] "i"(vector)
        : "memory", "cc");
}

inline constexpr uint8_t videoService = 0x10;
inline constexpr uint8_t keyboardService = 0x16;
inline constexpr uint8_t dosService = 0x21;

// Ends the program through DOS with exit status `status`.
[[noreturn]] inline void endProgram(uint8_t status) {
    ServiceRegisters r{.ax = pair(0x4C, status)};
    callService<dosService>(r);
    __builtin_unreachable();
}

}  // namespace selfdoc::dos
