// What freestanding C++ expects from its runtime, for a program without libc, libgcc or a heap.
#include <cstddef>
#include <cstdint>

#include "platform/dos/service_call.h"

namespace {

// A fault that the viewer cannot recover from: a pure virtual call or a library assertion.
constexpr uint8_t internalErrorStatus = 0xFF;

[[noreturn]] void stopOnInternalError() { selfdoc::dos::endProgram(internalErrorStatus); }

}  // namespace

extern "C" {

void* memset(void* destination, int value, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    for (size_t k = 0; k < count; ++k) d[k] = uint8_t(value);
    return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    for (size_t k = 0; k < count; ++k) d[k] = s[k];
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    if (d < s) {
        for (size_t k = 0; k < count; ++k) d[k] = s[k];
    } else {
        for (size_t k = count; k > 0; --k) d[k - 1] = s[k - 1];
    }
    return destination;
}

int memcmp(const void* a, const void* b, size_t count) {
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    for (size_t k = 0; k < count; ++k)
        if (x[k] != y[k]) return x[k] < y[k] ? -1 : 1;
    return 0;
}

int strcmp(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return uint8_t(*a) - uint8_t(*b);
}

size_t strlen(const char* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

[[noreturn]] void abort() { stopOnInternalError(); }

[[noreturn]] void __cxa_pure_virtual() { stopOnInternalError(); }

// Static objects are never destroyed: the program ends through DOS, which frees everything.
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

void* __dso_handle = nullptr;

}  // extern "C"

// Nothing is ever allocated, so nothing is ever freed; deleting destructors still name these.
void operator delete(void*) noexcept {}
void operator delete(void*, size_t) noexcept {}

// The library's checked accessors end up here when a check fails.
namespace std {
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { stopOnInternalError(); }
}  // namespace std
