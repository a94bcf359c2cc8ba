// The DOS file functions (int 21h) the viewer uses.
#include "platform/dos/dos_calls.h"

#include "platform/dos/failure_words.h"
#include "platform/dos/service_call.h"

namespace selfdoc::dos {

namespace {

// Runs the DOS function in AH of r; the result in AX, or minus the error code on carry.
int16_t dosCall(ServiceRegisters r) {
    callService<dosService>(r);
    return r.carry ? int16_t(-int16_t(r.ax)) : int16_t(r.ax);
}

// A DOS function with DS:DX pointing at a name or at bytes.
int16_t nameCall(uint16_t ax, const void* data, uint16_t bx = 0, uint16_t cx = 0) {
    return dosCall({.ax = ax, .bx = bx, .cx = cx, .dx = offsetOf(data)});
}

}  // namespace

int16_t createFile(const char* name) { return nameCall(pair(0x3C, 0), name); }

int16_t openForReading(const char* name) { return nameCall(pair(0x3D, 0), name); }

int16_t writeHandle(int16_t handle, const uint8_t* bytes, uint16_t count) {
    ServiceRegisters r{.ax = pair(0x40, 0), .bx = uint16_t(handle), .cx = count, .dx = offsetOf(bytes)};
    callService<dosService>(r);
    if (r.carry) return int16_t(-int16_t(r.ax));
    return r.ax == count ? 0 : int16_t(-diskFull);
}

int16_t closeHandle(int16_t handle) { return dosCall({.ax = pair(0x3E, 0), .bx = uint16_t(handle)}); }

int16_t deleteFile(const char* name) { return nameCall(pair(0x41, 0), name); }

int16_t renameFile(const char* from, const char* to) {
    return dosCall({.ax = pair(0x56, 0), .dx = offsetOf(from), .di = offsetOf(to)});
}

int16_t attributesOf(const char* name) {
    ServiceRegisters r{.ax = pair(0x43, 0), .dx = offsetOf(name)};
    callService<dosService>(r);
    return r.carry ? int16_t(-int16_t(r.ax)) : int16_t(low(r.cx));
}

bool isCharacterDevice(int16_t handle) {
    ServiceRegisters r{.ax = pair(0x44, 0), .bx = uint16_t(handle)};
    callService<dosService>(r);
    return !r.carry && (r.dx & 0x80) != 0;
}

int16_t fullName(const char* name, char* out) {
    return dosCall({.ax = pair(0x60, 0), .si = offsetOf(name), .di = offsetOf(out)});
}

int16_t createUniqueFile(char* path) { return nameCall(pair(0x5A, 0), path); }

}  // namespace selfdoc::dos
