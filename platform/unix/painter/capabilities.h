// The terminal's capabilities as the painter uses them, read from its terminfo entry once.
#pragma once

#include <cstdint>

#include "platform/unix/painter/colours.h"
#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

// A capability without parameters, its bytes worked out once.
struct FixedCapability {
    const char* value = nullptr;
    char bytes[24] = {};
    uint8_t length = 0;  // 0: it goes out through the terminfo routines each time
};

struct TerminalCapabilities {
    // Reads the entry of the terminal whose type is set up; colours only where they are shown.
    void read(ColourMode colours);

    // With parameters (null where the terminal has none).
    const char* csr = nullptr;
    const char* ech = nullptr;
    const char* dch = nullptr;
    const char* ich = nullptr;
    // The cursor's moves, weighed against each other on every move.
    ParameterFormat cup, cuf, cub, hpa, vpa;
    FixedCapability el, ind, ri, sgr0, op, bold, rev, clear, cr, cuf1, cub1, cud1;
    char setaf[16][24] = {};
    char setab[16][24] = {};
    // Each colour's parameters where setaf and setab are plain ECMA-48 SGR sequences (Esc [ ... m),
    // so that one sequence sets both; empty strings otherwise.
    char setafParameters[16][20] = {};
    char setabParameters[16][20] = {};
    bool combinedColours = false;

    bool colours = false;
    // sgr0 holds an ECMA-48 SGR 0, which sets the terminal's own colours as well.
    bool sgr0ResetsColours = false;
    bool backColourErase = false;
    bool autoMargin = false;
    bool lateWrap = false;
    // A scroll region that stays set must not scroll when its last cell is written.
    bool canScroll = false;
};

}  // namespace selfdoc
