"use strict";
// The browser viewer: runs the viewer's WebAssembly, draws its 80 x 25 cells, and hands it keys.
(async () => {
  const rows = 25, columns = 80;
  const unwinding = 1, rewinding = 2;
  const screen = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const frame = document.getElementById("frame");
  const cursorMark = document.getElementById("cursor");
  const note = document.getElementById("note");
  const live = document.getElementById("live");
  const textView = document.getElementById("text");
  const typing = document.getElementById("typing");

  function bytesOf(base64) {
    const text = atob(base64.trim());
    const bytes = new Uint8Array(text.length);
    for (let k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k);
    return bytes;
  }

  async function inflated(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  let wasm = null, memory = null, asyncData = 0;
  let waiting = false, pendingKey = 0, keyWaits = 0;
  let file = null, printPending = null;

  function cString(address) {
    const bytes = new Uint8Array(memory.buffer, address);
    let end = 0;
    while (bytes[end] !== 0) ++end;
    return Array.from(bytes.subarray(0, end), (b) => String.fromCharCode(b)).join("");
  }

  const page = {
    wait_key() {
      if (wasm.asyncify_get_state() === rewinding) {
        wasm.asyncify_stop_rewind();
        return pendingKey;
      }
      const header = new Uint32Array(memory.buffer, asyncData, 2);
      header[0] = asyncData + 8;
      header[1] = asyncData + wasm.asyncify_stack_size();
      wasm.asyncify_start_unwind(asyncData);
      return 0;
    },
    file_begin(name, toPrinter) {
      file = { name: cString(name), toPrinter: toPrinter !== 0, parts: [] };
      return 0;
    },
    file_write(address, count) {
      file.parts.push(new Uint8Array(memory.buffer, address, count).slice());
    },
    file_end() {
      const done = file;
      file = null;
      if (done.toPrinter) {
        printPending = done.parts;
        return 0;
      }
      try {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([utf8Text(done.parts)], { type: "text/plain;charset=utf-8" }));
        link.download = done.name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        return 0;
      } catch {
        return -1;
      }
    },
  };

  // One span per cell; only cells that changed since the last drawing are touched.
  const spans = [];
  // 100h is no byte: every cell is drawn the first time.
  const shown = new Uint16Array(rows * columns * 2).fill(0x100);
  const glyphs = [];
  function buildScreen() {
    for (let row = 0; row < rows; ++row) {
      const line = document.createElement("div");
      for (let column = 0; column < columns; ++column) {
        const span = document.createElement("span");
        span.appendChild(document.createTextNode(" "));
        line.appendChild(span);
        spans.push(span);
      }
      screen.appendChild(line);
    }
    for (let code = 0; code < 256; ++code) glyphs.push(code === 0 ? " " : String.fromCodePoint(wasm.glyph(code)));
  }

  function draw() {
    const cells = new Uint8Array(memory.buffer, wasm.cells(), rows * columns * 2);
    for (let k = 0; k < rows * columns; ++k) {
      const character = cells[2 * k], attribute = cells[2 * k + 1];
      // The cell's own text node takes the new glyph: cheaper than replacing it.
      if (shown[2 * k] !== character) spans[k].firstChild.data = glyphs[character];
      if (shown[2 * k + 1] !== attribute)
        spans[k].className = "f" + (attribute & 15).toString(16) + " b" + (attribute >> 4).toString(16);
    }
    shown.set(cells);
    const at = wasm.cursor(), row = at >> 8, column = at & 255;
    if (row < rows && column < columns) {
      cursorMark.style.display = "block";
      cursorMark.style.left = column * 12 + "px";
      cursorMark.style.top = row * 23 + 19 + "px";
    } else {
      cursorMark.style.display = "none";
    }
  }

  function joined(parts) {
    const bytes = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) bytes.set(part, at), (at += part.length);
    return bytes;
  }

  // The text as this machine's editors read it: every byte as its glyph, markup and control bytes
  // included, NUL as NUL (so that it packs back the same), CR LF as LF.
  function utf8Text(parts) {
    const bytes = joined(parts);
    let text = "";
    for (let k = 0; k < bytes.length; ++k) {
      if (bytes[k] === 13 && bytes[k + 1] === 10) {
        text += "\n";
        ++k;
      } else {
        text += bytes[k] === 0 ? "\0" : glyphs[bytes[k]];
      }
    }
    return bytes.length > 0 && !text.endsWith("\n") ? text + "\n" : text;
  }

  function printText(parts) {
    document.getElementById("print").textContent = Array.from(joined(parts), (b) => (b === 10 || b === 13 ? String.fromCharCode(b) : glyphs[b])).join("");
    window.print();
  }

  // Runs the viewer until it waits for a key or ends.
  function resume() {
    wasm.run();
    draw();
    if (wasm.asyncify_get_state() === unwinding) {
      wasm.asyncify_stop_unwind();
      waiting = true;
      announce();
      document.body.dataset.keyWaits = String(++keyWaits);
    } else {
      note.textContent = "The viewer has ended. Reload the page to read the document again.";
      document.body.dataset.ended = "yes";
    }
    if (printPending) {
      const parts = printPending;
      printPending = null;
      printText(parts);
    }
  }

  function giveKey(key) {
    if (!waiting) return;
    waiting = false;
    pendingKey = key;
    // The last key given, for the tests to read.
    document.body.dataset.lastKey = key.toString(16).padStart(4, "0");
    wasm.asyncify_start_rewind(asyncData);
    resume();
  }

  const scanKey = (scan) => scan << 8;
  const up = scanKey(0x48), down = scanKey(0x50), left = scanKey(0x4b), right = scanKey(0x4d);
  const pageUp = scanKey(0x49), pageDown = scanKey(0x51);

  function giveKeys(key, count) {
    for (let k = 0; k < count; ++k) giveKey(key);
  }

  const namedKeys = { Escape: [0x1b, 0x01], Enter: [0x0d, 0x1c], Backspace: [0x08, 0x0e] };
  // The cursor and editing keys and F1-F12 by the scan code alone; the viewer's keyboard table
  // gives them with modifiers.
  const modifiableScans = {
    ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d, Home: 0x47, End: 0x4f,
    PageUp: 0x49, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
    F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
    F11: 0x85, F12: 0x86,
  };
  const cp437Of = new Map();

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
  function biosKey(event) {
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
      const lower = event.key.toLowerCase().codePointAt(0);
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
  }

  function onKey(event) {
    // The text view is the browser's to scroll and find in.
    if (view === "text") return;
    const press = biosKey(event);
    if (!press) return;
    if (press.take) event.preventDefault();
    giveKey(press.key[0] | (press.key[1] << 8));
  }

  // Pointer and touch input: each becomes the keys it stands for, through giveKey like a key press.
  // A wheel notch (100 pixels in most browsers, 3 lines in others) moves about 3 lines.
  const wheelLinePixels = 33, textRows = 23;
  const barWords = {
    "Esc=Quit": 0x011b, "T=Print": 0x1474, "F=Find": 0x2166, "C=Cont": 0x2e63,
    "\x18": up, "\x19": down, "\x1a": right, "\x1b": left, PgUp: pageUp, PgDn: pageDown,
    Home: scanKey(0x47), End: scanKey(0x4f),
  };

  function wheelPixels(event, delta) {
    if (event.deltaMode === 1) return delta * wheelLinePixels;
    if (event.deltaMode === 2) return delta * wheelLinePixels * textRows;
    return delta;
  }

  // Whole lines given, the rest kept for the next turn; a turn of a page or more at once is a page.
  const wheelRest = { x: 0, y: 0 };
  function onWheel(event) {
    event.preventDefault();
    const y = wheelPixels(event, event.deltaY), x = wheelPixels(event, event.deltaX);
    if (Math.abs(y) >= wheelLinePixels * textRows) {
      wheelRest.y = 0;
      giveKey(y > 0 ? pageDown : pageUp);
      return;
    }
    wheelRest.y += y;
    const lines = Math.trunc(wheelRest.y / wheelLinePixels);
    wheelRest.y -= lines * wheelLinePixels;
    giveKeys(lines > 0 ? down : up, Math.abs(lines));
    // Sideways the viewer moves by its own step, so a step takes a longer turn.
    wheelRest.x += x;
    const steps = Math.trunc(wheelRest.x / (3 * wheelLinePixels));
    wheelRest.x -= steps * 3 * wheelLinePixels;
    giveKeys(steps > 0 ? right : left, Math.abs(steps));
  }

  // The cell under a point of the page, as [row, column], or null off the screen.
  function cellAt(x, y) {
    const box = screen.getBoundingClientRect();
    const row = Math.floor(((y - box.top) / box.height) * rows), column = Math.floor(((x - box.left) / box.width) * columns);
    return row >= 0 && row < rows && column >= 0 && column < columns ? [row, column] : null;
  }

  // The word of the status row at a column, between commas (the arrows after "Keys=" are words).
  function statusWordAt(column) {
    const row = statusRowText();
    if (row[column] === ",") return null;
    const begin = row.lastIndexOf(",", column) + 1, end = row.indexOf(",", column);
    return row.slice(begin, end < 0 ? columns : end).replace(/^Keys=/, "");
  }

  // A click or a tap on the key bar of the status row presses the key its word names.
  function onClick(event) {
    const cell = cellAt(event.clientX, event.clientY);
    if (!cell || cell[0] !== rows - 1 || !waiting) return;
    const key = barWords[statusWordAt(cell[1])];
    if (key !== undefined) giveKey(key);
  }

  // A swipe up or down scrolls by lines as the finger moves, a fast one a page more at its end;
  // a swipe sideways moves the view one step.
  let swipe = null;
  function onTouchStart(event) {
    if (event.touches.length !== 1) return (swipe = null);
    const touch = event.touches[0];
    swipe = { x: touch.clientX, y: touch.clientY, time: event.timeStamp, lines: 0, dx: 0, dy: 0 };
  }

  function onTouchMove(event) {
    event.preventDefault();
    if (!swipe || event.touches.length !== 1) return;
    const touch = event.touches[0];
    swipe.dx = touch.clientX - swipe.x;
    swipe.dy = touch.clientY - swipe.y;
    if (Math.abs(swipe.dx) > Math.abs(swipe.dy)) return;
    const linePixels = Math.max(23 * scale, 12);
    const lines = Math.trunc(-swipe.dy / linePixels);
    if (lines !== swipe.lines) giveKeys(lines > swipe.lines ? down : up, Math.abs(lines - swipe.lines));
    swipe.lines = lines;
  }

  function onTouchEnd(event) {
    if (!swipe) return;
    const { dx, dy } = swipe, time = Math.max(event.timeStamp - swipe.time, 1);
    swipe = null;
    if (Math.abs(dx) > 40 && Math.abs(dx) > 2 * Math.abs(dy)) giveKey(dx < 0 ? right : left);
    else if (Math.abs(dy) > 80 && Math.abs(dy) / time > 1.5) giveKey(dy < 0 ? pageDown : pageUp);
  }

  // The status row as text, one character a byte.
  function statusRowText() {
    const cells = new Uint8Array(memory.buffer, wasm.cells(), rows * columns * 2);
    return Array.from({ length: columns }, (_, k) => String.fromCharCode(cells[2 * ((rows - 1) * columns + k)])).join("");
  }

  // The live line says where the view stands, or what the status row says in its place.
  function announce() {
    const row = statusRowText(), at = /Row=(\d+),Col=(\d+)/.exec(row);
    live.textContent = row.startsWith("Esc=Quit,") && at ? `Line ${Number(at[1])}, column ${Number(at[2])}` : Array.from(row, (c) => glyphs[c.charCodeAt(0)]).join("").trim();
  }

  // The text view: every line as it reads, its colours as classes, its bookmarks as links.
  const lines = document.getElementById("lines");
  const marks = document.getElementById("marks");
  const markup = { lineEnd: 0, vanishedTilde: 4, colour: 5, marker: 6 };
  function textLine(start, attribute, onMarker) {
    const line = document.createElement("div");
    let run = "", runAttribute = attribute;
    const close = () => {
      if (run === "") return;
      const span = document.createElement("span");
      span.className = "f" + (runAttribute & 15).toString(16) + " b" + (runAttribute >> 4).toString(16);
      span.textContent = run;
      line.appendChild(span);
      run = "";
    };
    for (let at = start, end = wasm.text_end(); at < end; ) {
      const item = wasm.markup_at(at), kind = item & 255, length = (item >> 8) & 255, value = item >>> 16;
      if (kind === markup.lineEnd || length === 0) break;
      if (kind === markup.colour) attribute = value;
      else if (kind === markup.marker) onMarker(value);
      else if (kind !== markup.vanishedTilde) {
        if (attribute !== runAttribute) close(), (runAttribute = attribute);
        run += glyphs[value];
      }
      at += length;
    }
    close();
    if (!line.firstChild) line.textContent = " ";
    return { line, attribute };
  }

  // The bookmarks found, in document order: [key character, line].
  const bookmarks = [];
  function buildText() {
    let attribute = 0x07;
    for (let k = 0, count = wasm.line_count(); k < count; ++k) {
      const made = textLine(wasm.line_start(k), attribute, (c) => bookmarks.push([c, k]));
      made.line.id = "line-" + (k + 1);
      lines.appendChild(made.line);
      attribute = made.attribute;
    }
    const list = marks.querySelector("ul");
    for (const [c, k] of bookmarks) {
      const item = document.createElement("li"), link = document.createElement("a");
      const digit = String.fromCharCode(c);
      link.href = "#line-" + (k + 1);
      link.textContent = (digit >= "1" && digit <= "9" ? "F" + digit : digit === "0" ? "F10" : glyphs[c]) + ": " + lines.children[k].textContent.trim().slice(0, 60);
      item.appendChild(link);
      list.appendChild(item);
    }
    marks.hidden = bookmarks.length === 0;
  }

  // The first line the text view shows at its top.
  function firstShownLine() {
    // A line that shows less than a pixel or two is above the top (rounding differs among browsers).
    const top = textView.getBoundingClientRect().top + 2;
    for (let k = 0; k < lines.children.length; ++k) if (lines.children[k].getBoundingClientRect().bottom > top) return k;
    return 0;
  }

  // Puts line k on the screen's top row through go to line (N), where the viewer waits for a command.
  function showLineOnScreen(k) {
    if (!waiting || !statusRowText().startsWith("Esc=Quit,") || k === wasm.top_line() || k >= 9999) return;
    giveKey(0x316e);
    giveKey(scanKey(0x47));
    for (const digit of String(k + 1)) giveKey(wasm.us_key(digit.charCodeAt(0)));
    giveKey(0x1c0d);
  }

  let view = "screen";
  const viewButton = document.getElementById("view");
  function showView(name) {
    if (name === view) return;
    const screenTop = wasm.top_line(), textTop = firstShownLine();
    view = name;
    document.body.dataset.view = name;
    stage.hidden = name !== "screen";
    textView.hidden = name !== "text";
    viewButton.textContent = name === "text" ? "Screen view" : "Text view";
    if (name === "text") {
      if (!lines.firstChild) buildText();
      textView.scrollTop = lines.children[screenTop]?.offsetTop ?? 0;
      textView.focus();
    } else {
      showLineOnScreen(textTop);
      fit();
      stage.focus();
    }
  }

  // The touch keys: F1-F10 where the document has bookmarks of them, and the keys of the entry
  // fields; the on-screen keyboard types into a hidden field whose input becomes keys.
  function addFunctionKeys() {
    const keys = new Set();
    for (let k = 0, count = wasm.line_count(); k < count; ++k) textLine(wasm.line_start(k), 7, (c) => keys.add(c));
    const fkeys = document.getElementById("fkeys");
    for (let n = 1; n <= 10; ++n) {
      if (!keys.has(n === 10 ? 0x30 : 0x30 + n)) continue;
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = "F" + n;
      button.dataset.key = scanKey(0x3a + n).toString(16);
      fkeys.appendChild(button);
    }
  }

  function onBarClick(event) {
    const button = event.target.closest("button");
    if (!button) return;
    if (button === viewButton) return showView(view === "text" ? "screen" : "text");
    if (button.id === "keyboard") return typing.focus();
    if (button.dataset.key) giveKey(parseInt(button.dataset.key, 16));
  }

  // What an on-screen keyboard types arrives as input, not as key presses.
  function onTyping(event) {
    for (const c of typing.value) {
      const code = c.codePointAt(0);
      if (code < 0x80) giveKey(wasm.us_key(code));
      else if (cp437Of.has(code)) giveKey(cp437Of.get(code));
    }
    typing.value = "";
  }

  function onTypingBefore(event) {
    if (event.inputType === "deleteContentBackward") event.preventDefault(), giveKey(0x0e08);
  }

  let scale = 1;
  function fit() {
    scale = Math.max(Math.min(stage.clientWidth / 960, stage.clientHeight / 575), 0.05);
    frame.style.transform = "translate(-50%, -50%) scale(" + scale + ")";
  }

  const carried = bytesOf(document.getElementById("selfdoc-image").textContent);
  const image = carried.length === 0 ? carried : await inflated(carried);
  const code = await inflated(bytesOf(document.getElementById("selfdoc-viewer").textContent));
  const { instance } = await WebAssembly.instantiate(code, { page });
  wasm = instance.exports;
  memory = wasm.memory;
  // The viewer's static objects, where the compiler left constructors for them.
  if (wasm.__wasm_call_ctors) wasm.__wasm_call_ctors();
  asyncData = wasm.asyncify_stack();
  buildScreen();
  for (let byte = 0x80; byte < 256; ++byte) cp437Of.set(wasm.glyph(byte), byte);
  fit();
  new ResizeObserver(fit).observe(stage);
  // A page needs a title, also where the document carries none.
  if (document.title.trim() === "") document.title = "selfdoc document";
  if (image.length === 0) {
    note.textContent = "This viewer carries no document: make one with selfdoc-pack --target html.";
    return;
  }
  new Uint8Array(memory.buffer, wasm.data_space(), 0x10000).set(image.subarray(0, 0x10000));
  const problem = wasm.image_problem();
  if (problem !== 0) {
    note.textContent = "selfdoc: " + cString(problem);
    return;
  }
  document.addEventListener("keydown", onKey);
  addFunctionKeys();
  document.getElementById("bar").addEventListener("click", onBarClick);
  typing.addEventListener("input", onTyping);
  typing.addEventListener("beforeinput", onTypingBefore);

  stage.addEventListener("wheel", onWheel, { passive: false });
  stage.addEventListener("click", onClick);
  stage.addEventListener("touchstart", onTouchStart, { passive: true });
  stage.addEventListener("touchmove", onTouchMove, { passive: false });
  stage.addEventListener("touchend", onTouchEnd);
  resume();
  // Where 80 columns would be narrower than about 7 pixels a cell, the text view comes first.
  if (window.innerWidth / columns < 7) showView("text");
  else stage.focus();
})();
