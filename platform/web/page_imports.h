// What the page's script gives the viewer: a key, and the ends of a download or a print.
#pragma once

#include <cstdint>

#define SELFDOC_PAGE_IMPORT(name) __attribute__((import_module("page"), import_name(#name)))

extern "C" {
// The next key: character in the low byte, scan code in the high one.
SELFDOC_PAGE_IMPORT(wait_key) uint32_t pageWaitKey();
// Begins a download named `name`, or a print when toPrinter; 0, or a negative failure.
SELFDOC_PAGE_IMPORT(file_begin) int32_t pageFileBegin(const char* name, uint32_t toPrinter);
SELFDOC_PAGE_IMPORT(file_write) void pageFileWrite(const uint8_t* bytes, uint32_t count);
// Hands the file to the browser; 0, or a negative failure.
SELFDOC_PAGE_IMPORT(file_end) int32_t pageFileEnd();
}
