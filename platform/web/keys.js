// The BIOS keys (scan << 8 | character) the page's controls give, and key presses as BIOS keys.
const biosKeys = {
  up: 0x4800, down: 0x5000, left: 0x4b00, right: 0x4d00, pageUp: 0x4900, pageDown: 0x5100, home: 0x4700, end: 0x4f00,
  escape: 0x011b, enter: 0x1c0d, backspace: 0x0e08, goToLine: 0x316e, write: 0x1474, find: 0x2166, findAgain: 0x2e63,
  f: (n) => (0x3a + n) << 8,
};

// The translation of keydown events for the viewer whose keyboard tables wasm exports; cp437Of
// gives the code page 437 byte of a character above 7Fh.
function keyboardKeys(wasm, cp437Of) {
  const namedKeys = { Escape: [0x1b, 0x01], Enter: [0x0d, 0x1c], Backspace: [0x08, 0x0e] };
  // The cursor and editing keys and F1-F12 by the scan code alone; the viewer's keyboard table
  // gives them with modifiers.
  const modifiableScans = {
    ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d, Home: 0x47, End: 0x4f,
    PageUp: 0x49, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
    F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
    F11: 0x85, F12: 0x86,
  };
  // Ctrl with @, A-Z, [, \, ], ^ or _ types the control byte 00h-1Fh; on a US keyboard 2, 6 and -
  // are the keys of @, ^ and _.
  const controlSpots = { 2: "@", 6: "^", "-": "_" };
  function controlByte(key) {
    const code = (controlSpots[key] ?? key).toUpperCase().codePointAt(0);
    return code >= 0x40 && code <= 0x5f ? code - 0x40 : null;
  }
  // Ctrl with these reaches the viewer and is kept from the browser, which has no use for it;
  // Ctrl with a letter, 2, 6 or - also does what the browser does with it.
  const browserLeavesCtrl = ["@", "[", "\\", "]", "^", "_"];

  function modifiersOf(event) {
    return (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
  }

  // The BIOS key of a key press (character, scan), and whether the page keeps it from the browser.
  return function biosKey(event) {
    if (event.metaKey) return null;
    const plainScan = modifiableScans[event.key];
    if (plainScan !== undefined) {
      const key = wasm.modified_key(plainScan, modifiersOf(event));
      // F11 and F12 stay the browser's (full screen, its tools); so do Ctrl and Alt with the
      // cursor keys, which switch tabs and go back in its history.
      const take = plainScan >= 0x85 ? false : plainScan >= 0x3b && plainScan <= 0x44 ? true : !event.ctrlKey && !event.altKey;
      return { key: [key & 255, key >> 8], take };
    }
    if (event.key === "Pause" || event.key === "Cancel") return event.ctrlKey ? { key: [0, 0], take: true } : null;
    // Tab reaches the viewer (which has no use for it) and still moves the focus: no trap.
    if (event.key === "Tab") return { key: event.shiftKey ? [0, 0x0f] : [0x09, 0x0f], take: false };
    if (namedKeys[event.key]) return { key: namedKeys[event.key], take: !event.ctrlKey && !event.altKey };
    if ([...event.key].length !== 1) return null;
    const code = event.key.codePointAt(0);
    if (code < 0x80) {
      const us = wasm.us_key(code), scan = us >> 8;
      if (event.altKey) return { key: [0, scan], take: false };
      if (event.ctrlKey) {
        const control = controlByte(event.key);
        if (control === null) return null;
        return { key: [control, scan], take: browserLeavesCtrl.includes(event.key) };
      }
      return { key: [us & 255, scan], take: true };
    }
    if (event.ctrlKey || event.altKey || !cp437Of.has(code)) return null;
    return { key: [cp437Of.get(code), 0], take: true };
  };
}
