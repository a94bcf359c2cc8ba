// libFuzzer entry of the image fuzzer: a finding becomes a crash that keeps the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    selfdoc::fuzz::abortOnFinding("image_fuzz", selfdoc::fuzz::checkImageInput(data, size));
    return 0;
}
