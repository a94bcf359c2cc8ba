// The text view: the document's lines read through the viewer's markup reader, as text that
// wraps, its colours as classes, its bookmarks as links.
function makeTextView(wasm, glyphs) {
  const view = document.getElementById("text");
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
    const top = view.getBoundingClientRect().top + 2;
    for (let k = 0; k < lines.children.length; ++k) if (lines.children[k].getBoundingClientRect().bottom > top) return k;
    return 0;
  }

  // The bookmark keys the document has markers for, as their characters.
  function markedKeys() {
    const keys = new Set();
    for (let k = 0, count = wasm.line_count(); k < count; ++k) textLine(wasm.line_start(k), 7, (c) => keys.add(c));
    return keys;
  }

  // Shows line k at the top, the view made the first time.
  function showFrom(k) {
    if (!lines.firstChild) buildText();
    view.scrollTop = lines.children[k]?.offsetTop ?? 0;
  }

  return { element: view, showFrom, firstShownLine, markedKeys };
}
