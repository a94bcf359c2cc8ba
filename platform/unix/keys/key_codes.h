// The codes of the keys the key reader recognises by their terminfo key strings.
#pragma once

#include <cstdint>

namespace selfdoc {

enum KeyCode : int32_t {
    keyUp = 0x101, keyDown, keyLeft, keyRight, keyHome, keyEnd, keyPageUp, keyPageDown,
    keyInsert, keyDelete, keyBackspace, keyEnter, keyBackTab,
    keyScrollBack, keyScrollForward,  // Shift+Up and Shift+Down on most terminals
    keyShiftLeft, keyShiftRight, keyShiftHome, keyShiftEnd, keyShiftPageUp, keyShiftPageDown,
    keyShiftInsert, keyShiftDelete, keyFind, keySelect,
    keyA1, keyA3, keyB2, keyC1, keyC3, keyBegin,  // the keypad's corners and centre
    keyMouse, keyResize,
    // The terminal's answers to the viewer's questions, which are no keys.
    keyProtocolAnswer, keyBlackBackgroundAnswer, keyOtherBackgroundAnswer, keyAttributesAnswer,
    keyF0 = 0x140,  // keyF0 + n for kf0 ... kf63
    lastStandardKeyCode = 0x1FF,  // codes above it are made up for extended key names
};

constexpr int32_t keyF(int n) { return keyF0 + n; }

}  // namespace selfdoc
