// Why a write failed, in words short enough for the status row: DOS's error codes and the
// refusals of the viewer's own, which take codes DOS does not use.
#pragma once

#include <cstdint>

namespace selfdoc::dos {

inline constexpr uint8_t tooManyOpenFiles = 0x04;
inline constexpr uint8_t diskFull = 0x27;
inline constexpr uint8_t directoryFull = 0x52;
inline constexpr uint8_t runningViewer = 0xF1;
inline constexpr uint8_t aDirectory = 0xF2;
inline constexpr uint8_t readOnlyFile = 0xF3;
inline constexpr uint8_t pathTooLong = 0xF4;
inline constexpr uint8_t wildcards = 0xF5;

// The words for a code; for one not known, "DOS error" and the code in hex.
const char* failureWords(uint8_t code);

}  // namespace selfdoc::dos
