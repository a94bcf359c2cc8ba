// libFuzzer entry of the pack fuzzer: a finding becomes a crash that keeps the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/pack_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    selfdoc::fuzz::abortOnFinding("pack_fuzz", selfdoc::fuzz::checkPackInput(data, size));
    return 0;
}
