// What libstdc++'s headers expect of glibc, in musl's words: its version test (asked by the
// configuration header) and the name of the locale type (used by the locale header).
#pragma once

#include <locale.h>

#define __GLIBC_PREREQ(major, minor) 0

typedef locale_t __locale_t;
