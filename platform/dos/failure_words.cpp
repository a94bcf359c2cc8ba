// Why a write failed, in words short enough for the status row.
#include "platform/dos/failure_words.h"

#include <cstring>

namespace selfdoc::dos {

namespace {

// Each entry: its code in one byte, then its words up to a zero; a code of zero ends the list.
// One string rather than a table of pointers, which take four bytes each in the data segment.
constexpr char meanings[] =
    "\x02" "file not found\0"
    "\x03" "path not found\0"
    "\x04" "too many open files\0"
    "\x05" "access denied\0"
    "\x0F" "no such drive\0"
    "\x13" "disk write-protected\0"
    "\x15" "drive not ready\0"
    "\x17" "disk data error\0"
    "\x1B" "sector not found\0"
    "\x1C" "printer out of paper\0"
    "\x1D" "write fault\0"
    "\x1F" "device failed\0"
    "\x20" "file in use\0"
    "\x21" "file locked\0"
    "\x22" "wrong disk in drive\0"
    "\x27" "disk full\0"
    "\x52" "directory full\0"
    "\x53" "device not ready\0"  // a critical error, failed by the viewer's handler
    "\xF1" "the running viewer\0"
    "\xF2" "a directory\0"
    "\xF3" "read-only file\0"
    "\xF4" "path too long\0"
    "\xF5" "wildcards in the name\0";

char unknown[] = "DOS error 00h";
constexpr uint8_t unknownDigits = 10;

char hexDigit(uint8_t value) { return char(value < 10 ? '0' + value : 'A' + value - 10); }

}  // namespace

const char* failureWords(uint8_t code) {
    for (const char* entry = meanings; *entry != 0; entry += std::strlen(entry) + 1)
        if (uint8_t(*entry) == code) return entry + 1;
    unknown[unknownDigits] = hexDigit(code >> 4);
    unknown[unknownDigits + 1] = hexDigit(code & 0x0F);
    return unknown;
}

}  // namespace selfdoc::dos
