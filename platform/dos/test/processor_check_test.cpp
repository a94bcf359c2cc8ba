// The start-up's processor check, its own machine code run on the host against the flag
// register of an 8086, an 80286 in real mode and a 386: DOSBox emulates no processor below a 386.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/test/two_targets.h"

namespace selfdoc::test {
namespace {

constexpr uint32_t programAddress = 0x100;

enum class Processor { i8086, i80286, i386 };

// What each keeps of the flag bits 12-15 written by popf: all set, all clear, as written.
uint16_t flagsKept(Processor processor, uint16_t written) {
    switch (processor) {
    case Processor::i8086: return uint16_t(written | 0xF000);
    case Processor::i80286: return uint16_t(written & 0x0FFF);
    case Processor::i386: return written;
    }
    return written;
}

// Runs the program from its first byte with the 8086 instructions the check may use, up to
// the first one outside them. Returns where it stopped, or why it could not go on.
struct Stop {
    uint32_t address = 0;
    std::string fault;
};

Stop runCheck(const std::vector<uint8_t>& program, Processor processor) {
    uint16_t ax = 0, bx = 0, flags = flagsKept(processor, 0x0002);
    bool zero = false;
    std::vector<uint16_t> stack;
    uint32_t at = programAddress;
    const auto byte = [&](uint32_t address) { return program.at(address - programAddress); };
    const auto word = [&](uint32_t address) { return uint16_t(byte(address) | byte(address + 1) << 8); };
    const auto pop = [&](uint16_t& into) {
        if (stack.empty()) return false;
        into = stack.back();
        stack.pop_back();
        return true;
    };
    for (int steps = 0; steps < 100; ++steps) {
        const uint8_t op = byte(at);
        const uint32_t next = at + 1;
        switch (op) {
        case 0x8C: case 0x8E: at += 2; break;        // mov ax, cs / mov ss, ax
        case 0xFA: case 0xFB: at = next; break;      // cli, sti
        case 0xBC: at += 3; break;                   // mov sp, imm16
        case 0x9C: stack.push_back(flags); at = next; break;
        case 0x9D: if (!pop(flags)) return {at, "popf on an empty stack"};
                   flags = flagsKept(processor, flags); at = next; break;
        case 0x50: stack.push_back(ax); at = next; break;
        case 0x53: stack.push_back(bx); at = next; break;
        case 0x58: if (!pop(ax)) return {at, "pop on an empty stack"}; at = next; break;
        case 0x5B: if (!pop(bx)) return {at, "pop on an empty stack"}; at = next; break;
        case 0x89: if (byte(next) != 0xD8) return {at, "a mov other than ax <- bx"};
                   ax = bx; at += 2; break;
        case 0x25: ax &= word(next); zero = ax == 0; at += 3; break;
        case 0x0D: ax |= word(next); zero = ax == 0; at += 3; break;
        case 0x3D: zero = ax == word(next); at += 3; break;
        case 0xA9: zero = (ax & word(next)) == 0; at += 3; break;
        case 0x74: at = next + 1 + uint32_t(int8_t(byte(next))) * (zero ? 1 : 0); at &= 0xFFFF; break;
        case 0x75: at = next + 1 + uint32_t(int8_t(byte(next))) * (zero ? 0 : 1); at &= 0xFFFF; break;
        case 0xE9: at = (next + 2 + word(next)) & 0xFFFF; break;
        default: return {at, ""};
        }
    }
    return {at, "no verdict after 100 instructions"};
}

std::string verdict(const std::vector<uint8_t>& program, const Stop& stop) {
    if (!stop.fault.empty()) return "fault: " + stop.fault;
    const uint8_t op = program.at(stop.address - programAddress);
    if (op == 0x66) return "runs";  // the first 386 instruction, after the check
    if (op != 0xBA) return "stopped at an instruction the check does not use: " + std::to_string(op);
    // mov dx, message: the refusal's text, up to its '$'.
    const uint16_t message = uint16_t(program.at(stop.address + 1 - programAddress) |
                                      program.at(stop.address + 2 - programAddress) << 8);
    std::string text;
    for (uint32_t k = message; k - programAddress < program.size() && program.at(k - programAddress) != '$'; ++k)
        text += char(program.at(k - programAddress));
    return "refuses: " + text;
}

TEST(ProcessorCheck, RefusesAnythingBelowA386WithItsOwnInstructions) {
    const std::string refusal = "refuses: selfdoc: this viewer needs a 386 or later processor\r\n";
    const struct {
        const char* name;
        Processor processor;
        std::string verdict;
    } cases[] = {
        {"8086", Processor::i8086, refusal},
        {"80286", Processor::i80286, refusal},
        {"386", Processor::i386, "runs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Stop stop = runCheck(dosStub(), c.processor);
        EXPECT_EQ(verdict(dosStub(), stop), c.verdict) << "at " << std::hex << stop.address << "h";
    }
}

}  // namespace
}  // namespace selfdoc::test
