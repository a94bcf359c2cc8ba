// The browser viewer: runs the viewer's WebAssembly, draws its 80 x 25 cells, and hands it keys
// (keys.js), pointer and touch input (pointer.js); the text view is text_view.js.
(async () => {
  const rows = 25, columns = 80;
  const unwinding = 1, rewinding = 2;
  const screen = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const frame = document.getElementById("frame");
  const cursorMark = document.getElementById("cursor");
  const note = document.getElementById("note");
  const live = document.getElementById("live");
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

  const cp437Of = new Map();
  let biosKey = null, textView = null;

  function onKey(event) {
    // The text view is the browser's to scroll and find in.
    if (view === "text") return;
    const press = biosKey(event);
    if (!press) return;
    if (press.take) event.preventDefault();
    giveKey(press.key[0] | (press.key[1] << 8));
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

  // Puts line k on the screen's top row through go to line (N), where the viewer waits for a command.
  function showLineOnScreen(k) {
    if (!waiting || !statusRowText().startsWith("Esc=Quit,") || k === wasm.top_line() || k >= 9999) return;
    giveKey(biosKeys.goToLine);
    giveKey(biosKeys.home);
    for (const digit of String(k + 1)) giveKey(wasm.us_key(digit.charCodeAt(0)));
    giveKey(biosKeys.enter);
  }

  let view = "screen";
  const viewButton = document.getElementById("view");
  function showView(name) {
    if (name === view) return;
    const screenTop = wasm.top_line(), textTop = textView.firstShownLine();
    view = name;
    document.body.dataset.view = name;
    stage.hidden = name !== "screen";
    textView.element.hidden = name !== "text";
    viewButton.textContent = name === "text" ? "Screen view" : "Text view";
    if (name === "text") {
      textView.showFrom(screenTop);
      textView.element.focus();
    } else {
      showLineOnScreen(textTop);
      fit();
      stage.focus();
    }
  }

  // The touch keys: F1-F10 where the document has bookmarks of them, and the keys of the entry
  // fields; the on-screen keyboard types into a hidden field whose input becomes keys.
  function addFunctionKeys() {
    const keys = textView.markedKeys();
    const fkeys = document.getElementById("fkeys");
    for (let n = 1; n <= 10; ++n) {
      if (!keys.has(n === 10 ? 0x30 : 0x30 + n)) continue;
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = "F" + n;
      button.dataset.key = biosKeys.f(n).toString(16);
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
    if (event.inputType === "deleteContentBackward") event.preventDefault(), giveKey(biosKeys.backspace);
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
  biosKey = keyboardKeys(wasm, cp437Of);
  textView = makeTextView(wasm, glyphs);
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
  listenToPointer(stage, screen, { giveKey, isWaiting: () => waiting, statusRowText, scale: () => scale });
  resume();
  // Where 80 columns would be narrower than about 7 pixels a cell, the text view comes first.
  if (window.innerWidth / columns < 7) showView("text");
  else stage.focus();
})();
