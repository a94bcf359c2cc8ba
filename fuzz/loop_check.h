// The loop fuzzer's check: any document, packed as the pack tool packs code page 437, under any keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "document/document_image.h"
#include "fuzz/checked_loop.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_input.h"
#include "pack/image/document_packer.h"

namespace selfdoc::fuzz {

// The first byte is the number of keys, the second the document's stretch, then two bytes a
// key (character code, scan code), then the document. A stretch from C0h on puts 0-63 KB of
// filler before the document, so that lines and offsets beyond 32767 bytes can be reached.
inline Finding checkLoopInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const size_t keyCount = input.byte();
    const uint8_t stretch = input.byte();
    std::vector<Key> keys;
    for (size_t k = 0; k < keyCount; ++k) {
        const uint8_t character = input.byte();
        keys.push_back({character, input.byte()});
    }
    std::string document(stretch >= 0xC0 ? size_t(stretch & 0x3F) * 1024 : 0, 'x');
    document += input.rest();

    const Result<std::vector<uint8_t>> packed = packDocument(document, "loop fuzz", {Encoding::cp437, {}});
    if (!packed) return std::nullopt;  // too large: the pack tool refuses it
    const std::vector<uint8_t>& space = *packed;
    return runCheckedLoop(DocumentImage(space.data()), std::move(keys));
}

}  // namespace selfdoc::fuzz
