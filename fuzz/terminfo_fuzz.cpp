// libFuzzer entry of the terminfo fuzzer: a finding becomes a crash that keeps the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/terminfo_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    selfdoc::fuzz::abortOnFinding("terminfo_fuzz", selfdoc::fuzz::checkTerminfoInput(data, size));
    return 0;
}
