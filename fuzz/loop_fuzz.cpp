// libFuzzer entry of the loop fuzzer: a finding becomes a crash that keeps the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/loop_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    selfdoc::fuzz::abortOnFinding("loop_fuzz", selfdoc::fuzz::checkLoopInput(data, size));
    return 0;
}
