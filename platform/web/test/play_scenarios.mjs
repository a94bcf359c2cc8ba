// Plays the shared scenarios on the browser viewer in headless Chromium or Firefox with real key
// events, comparing text, colours and cursor with the in-memory viewer's at every key wait and
// at the end, the downloads byte for byte, and that the page asks for nothing from the network.
// In "phone", Chromium emulates a phone with a touch screen and plays every key that has a touch
// form by touch: the status row's words, the touch keys, swipes and the on-screen keyboard.
//   node play_scenarios.mjs EXPECTATIONS-DIR [chromium | firefox | phone]
import { launch } from "puppeteer-core";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { chromiumPath, chromiumArguments } from "./chromium.mjs";
import { firefoxPath, firefoxPreferences } from "./firefox.mjs";

const folder = resolve(process.argv[2] ?? ".");
const browserName = process.argv[3] ?? "chromium";
if (!["chromium", "firefox", "phone"].includes(browserName)) throw new Error(`no browser "${browserName}": chromium, firefox or phone`);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const expected = JSON.parse(readFileSync(join(folder, "scenarios.json"), "utf8"));
const cp437Of = new Map(expected.glyphs.map((point, code) => [point, code]));
cp437Of.set(0x20, 0x20);

// The key presses that give a BIOS key on a US keyboard, as the page reads them.
const scanKeys = {
  0x01: "Escape", 0x1c: "Enter", 0x0e: "Backspace", 0x0f: "Tab", 0x48: "ArrowUp", 0x50: "ArrowDown",
  0x4b: "ArrowLeft", 0x4d: "ArrowRight", 0x47: "Home", 0x4f: "End", 0x49: "PageUp", 0x51: "PageDown",
  0x52: "Insert", 0x53: "Delete", 0x85: "F11", 0x86: "F12",
};
const letterScans = "qwertyuiop".split("").map((c, k) => [c, 0x10 + k])
  .concat("asdfghjkl".split("").map((c, k) => [c, 0x1e + k]), "zxcvbnm".split("").map((c, k) => [c, 0x2c + k]));
const letterOfScan = new Map(letterScans.map(([c, s]) => [s, c]));

function pressFor([character, scan]) {
  if (character === 0 && scan === 0) return { modifiers: ["Control"], key: "Pause" };
  if (character === 0 && scan >= 0x3b && scan <= 0x44) return { modifiers: [], key: "F" + (scan - 0x3a) };
  if (character === 0 && scan >= 0x54 && scan <= 0x5d) return { modifiers: ["Shift"], key: "F" + (scan - 0x53) };
  if (character === 0 && letterOfScan.has(scan)) return { modifiers: ["Alt"], key: letterOfScan.get(scan) };
  if ((character === 0 || character === 0x1b || character === 0x0d || character === 0x08 || character === 0x09) && scanKeys[scan])
    return { modifiers: [], key: scanKeys[scan] };
  if (character >= 1 && character <= 0x1a && letterOfScan.get(scan) === String.fromCharCode(0x60 + character))
    return { modifiers: ["Control"], key: String.fromCharCode(0x60 + character) };
  if (character >= 0x20 && character < 0x7f) return { modifiers: [], key: String.fromCharCode(character) };
  return null;
}

async function press(page, key) {
  const how = pressFor(key);
  if (!how) throw new Error(`no key of a US keyboard gives ${key.map((b) => b.toString(16)).join(":")}`);
  for (const modifier of how.modifiers) await page.keyboard.down(modifier);
  await page.keyboard.press(how.key);
  for (const modifier of how.modifiers.reverse()) await page.keyboard.up(modifier);
}

// The screen as the page shows it: the glyph and colour classes of every cell, and the cursor mark.
async function shownScreen(page) {
  return page.evaluate(() => {
    const cells = [...document.querySelectorAll("#screen span")].map((span) => [span.textContent.codePointAt(0), span.className]);
    const mark = document.getElementById("cursor");
    const cursor = mark.style.display === "none" ? null : [Math.round((parseFloat(mark.style.top) - 19) / 23), Math.round(parseFloat(mark.style.left) / 12)];
    return { cells, cursor };
  });
}

function hexByte(text, k) { return parseInt(text.substr(2 * k, 2), 16); }

// Where the page differs from the in-memory screen, or "".
function difference(shown, wanted) {
  if (shown.cells.length !== 2000) return `the page shows ${shown.cells.length} cells`;
  for (let k = 0; k < 2000; ++k) {
    let character = hexByte(wanted.cells, 2 * k);
    const attribute = hexByte(wanted.cells, 2 * k + 1);
    if (character === 0) character = 0x20;  // both are a blank cell
    const [point, className] = shown.cells[k];
    const code = cp437Of.get(point);
    const colours = "f" + (attribute & 15).toString(16) + " b" + (attribute >> 4).toString(16);
    if (code !== character || className !== colours)
      return `row ${Math.floor(k / 80)} column ${k % 80}: page ${code?.toString(16)}h as "${className}", in-memory ${character.toString(16)}h as "${colours}"`;
  }
  const [row, column] = wanted.cursor;
  const visible = row < 25 && column < 80;
  if (!visible && shown.cursor) return `cursor shown at ${shown.cursor}, in-memory ${row},${column} is off the screen`;
  if (visible && (!shown.cursor || shown.cursor[0] !== row || shown.cursor[1] !== column))
    return `cursor ${shown.cursor ?? "hidden"} against ${row},${column}`;
  return "";
}

async function waitsOrEnd(page, count) {
  await page.waitForFunction((n) => Number(document.body.dataset.keyWaits ?? 0) >= n || document.body.dataset.ended === "yes",
    { timeout: 10000, polling: "mutation" }, count);
  return page.evaluate(() => ({ waits: Number(document.body.dataset.keyWaits ?? 0), ended: document.body.dataset.ended === "yes" }));
}

// The pack tool's output; it fails the check when the tool fails.
function packTool(...args) {
  return execFileSync(process.env.SELFDOC_PACK, args, { stdio: ["ignore", "pipe", "pipe"] });
}

// A browser may name the file before it has written it all (Firefox writes NAME.part beside it):
// the file is read once it is there and no part of it is still being written.
async function downloaded(downloads, name, wantedHex) {
  const path = join(downloads, name);
  const done = () => existsSync(path) && !existsSync(path + ".part") && readFileSync(path).toString("hex") === wantedHex;
  for (let tries = 0; tries < 100 && !done(); ++tries) await new Promise((r) => setTimeout(r, 50));
  if (!existsSync(path)) return `${name} was not downloaded (the folder holds: ${readdirSync(downloads).join(", ") || "nothing"})`;
  const bytes = readFileSync(path).toString("hex");
  return bytes === wantedHex ? "" : `${name} differs from the text (${bytes.length / 2} bytes, wanted ${wantedHex.length / 2})`;
}

// How many keys of the scenarios went by touch, and how many had no touch form.
const touchCount = { touched: 0, pressed: 0 };

async function play(browser, scenario) {
  const downloads = await browser.downloadsFor(scenario);
  const page = await browser.newPage();
  const url = pathToFileURL(join(folder, scenario.page)).href;
  const requests = [];
  const problems = [];
  page.on("request", (request) => {
    // The page itself, its inlined font and its own downloads never leave the machine.
    const asked = request.url();
    if (asked !== url && !asked.startsWith("blob:") && !asked.startsWith("data:")) requests.push(asked.slice(0, 100));
  });
  page.on("pageerror", (error) => problems.push("page error: " + error.message));
  await browser.saveDownloads(page, downloads);
  try {
    if (browserName === "phone") await page.setViewport(phone);
    await page.goto(url);
    if (browserName === "phone") await waitsOrEnd(page, 1), await tapToScreenView(page);
    let waits = 0;
    for (;;) {
      const state = await waitsOrEnd(page, waits + 1);
      if (state.ended) break;
      waits = state.waits;
      if (waits > scenario.waits.length) throw new Error(`the page waited for key ${waits}; the in-memory viewer ended after ${scenario.waits.length}`);
      const d = difference(await shownScreen(page), scenario.waits[waits - 1]);
      if (d) throw new Error(`at key wait ${waits}: ${d}`);
      const key = waits <= scenario.keys.length ? scenario.keys[waits - 1] : [0x1b, 0x01];
      if (browserName === "phone") await touchPress(page, key, touchCount);
      else await press(page, key);
    }
    if (waits !== scenario.waits.length) throw new Error(`the page waited for ${waits} keys, the in-memory viewer for ${scenario.waits.length}`);
    const d = difference(await shownScreen(page), scenario.final);
    if (d) throw new Error(`at the end: ${d}`);
    const note = await page.$eval("#note", (p) => p.textContent);
    if (!/ended/.test(note)) throw new Error(`the page does not say the viewer has ended (note: "${note}")`);
    for (const [name, text] of Object.entries(scenario.files)) {
      if (text !== scenario.text) throw new Error(`${name}: the in-memory viewer wrote something other than the document`);
      const pagePath = join(folder, scenario.page);
      const f = await downloaded(downloads, name, packTool("--extract", "--encoding", "utf-8", pagePath).toString("hex"));
      if (f) throw new Error(f);
      const repacked = join(downloads, "repacked.html");
      packTool("--target", "html", "--viewer", pagePath, "--encoding", "utf-8", "-o", repacked, join(downloads, name));
      if (!packTool("--extract", repacked).equals(packTool("--extract", pagePath)))
        throw new Error(`${name} packs into a page that carries another document`);
    }
  } catch (error) {
    problems.push(error.message);
  } finally {
    await page.close();
    rmSync(downloads, { recursive: true, force: true });
  }
  if (requests.length) problems.push("requests left the page: " + requests.join(" "));
  return problems;
}

async function rowText(page, row) {
  const shown = await shownScreen(page);
  return shown.cells.slice(row * 80, row * 80 + 80).map(([point]) => String.fromCharCode(cp437Of.get(point))).join("").trimEnd();
}

async function typed(page, text) {
  for (const c of text) await press(page, [c.charCodeAt(0), 0]);
}

// The top line's number and the column the status row shows.
async function place(page) {
  const row = await rowText(page, 24);
  const found = /Row=(\d+),Col=(\d+)/.exec(row);
  if (!found) throw new Error(`the status row shows no place: "${row}"`);
  return { row: Number(found[1]), column: Number(found[2]) };
}

async function keyWaits(page) {
  return page.evaluate(() => Number(document.body.dataset.keyWaits ?? 0));
}

// Waits until the viewer has taken `count` more keys (or ended) after `before` waits.
async function afterKeys(page, before, count) {
  return waitsOrEnd(page, before + count);
}

// The middle of a cell of the screen, in the page's pixels.
async function cellCentre(page, row, column) {
  return page.$eval("#screen", (screen, row, column) => {
    const box = screen.getBoundingClientRect();
    return { x: box.left + ((column + 0.5) * box.width) / 80, y: box.top + ((row + 0.5) * box.height) / 25 };
  }, row, column);
}

// Where a word of the status row's key bar stands, as a point to click or tap.
async function barWord(page, word) {
  const row = await rowText(page, 24);
  const at = row.indexOf(word);
  if (at < 0) throw new Error(`the status row has no "${word}": "${row}"`);
  return cellCentre(page, 24, at);
}

const manual = "manual-first-page";

async function screenView(page) {
  if ((await page.evaluate(() => document.body.dataset.view)) === "text") await page.click("#view");
}

// The levels A and AA of the accessibility guidelines, as axe-core names them.
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
async function accessibilityViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } });
    return result.violations.map((v) => `${v.id} (${v.nodes.length}: ${v.nodes.slice(0, 3).map((n) => n.target.join(" ")).join(", ")})`);
  });
}

// The text view's lines, each as its text and its runs' colour classes.
async function textViewLines(page) {
  return page.$$eval("#lines > div", (lines) => lines.map((line) => ({
    text: line.textContent, classes: [...line.children].map((span) => span.className).join(" "),
  })));
}

// The lines the text view shows at its top, by the line numbers it gives them.
async function textTop(page) {
  return page.evaluate(() => {
    const top = document.getElementById("text").getBoundingClientRect().top + 2;
    return [...document.querySelectorAll("#lines > div")].findIndex((line) => line.getBoundingClientRect().bottom > top) + 1;
  });
}

// What only this face does: its file service's reasons, printing, and the keys it keeps from
// the browser or leaves to it. Each gets a fresh page of the first scenario's document.
const faceChecks = [
  ["a name with a folder is not written, and the status row says why", async (page) => {
    await press(page, [0x74, 0x14]);
    await typed(page, "a/b");
    await press(page, [0x0d, 0x1c]);
    const row = await rowText(page, 24);
    if (row !== "Not written: a/b: a download takes a file name, no folder") throw new Error(`status row: "${row}"`);
    const said = await page.$eval("#live", (p) => p.textContent);
    if (said !== row) throw new Error(`the live line says "${said}"`);
  }],
  ["LPT1 prints the text once the viewer waits again", async (page) => {
    await press(page, [0x74, 0x14]);
    await typed(page, "lpt1");
    await press(page, [0x0d, 0x1c]);
    const printed = await page.evaluate(() => ({ calls: window.printCalls, text: document.getElementById("print").textContent }));
    if (printed.calls !== 1) throw new Error(`window.print called ${printed.calls} times`);
    const wanted = [...Buffer.from(expected.scenarios[0].text, "hex")]
      .map((b) => (b === 10 || b === 13 ? String.fromCharCode(b) : b === 0 ? " " : String.fromCodePoint(expected.glyphs[b]))).join("");
    if (printed.text !== wanted) throw new Error(`printed "${printed.text.slice(0, 60)}", wanted "${wanted.slice(0, 60)}"`);
  }],
  ["cursor, editing and function keys with modifiers give their BIOS codes", async (page) => {
    // Modifiers held, the key, and the BIOS key as scan and character in hex.
    const presses = [
      [["Control"], "ArrowDown", "9100"], [["Control"], "ArrowLeft", "7300"], [["Control"], "ArrowRight", "7400"],
      [["Control"], "ArrowUp", "8d00"], [["Control"], "Home", "7700"], [["Control"], "End", "7500"],
      [["Control"], "PageUp", "8400"], [["Control"], "PageDown", "7600"], [["Control"], "Insert", "9200"],
      [["Control"], "Delete", "9300"], [["Alt"], "ArrowLeft", "9b00"], [["Alt"], "ArrowUp", "9800"],
      [["Alt"], "End", "9f00"], [["Alt"], "Delete", "a300"], [["Control", "Alt"], "Home", "7700"],
      [["Shift"], "Delete", "5300"], [["Shift"], "ArrowDown", "5000"], [[], "ArrowDown", "5000"],
      [["Shift"], "F1", "5400"], [["Control"], "F1", "5e00"], [["Alt"], "F1", "6800"], [["Alt"], "F10", "7100"],
      [["Shift"], "F12", "8800"], [["Control"], "F11", "8900"], [["Shift"], "Tab", "0f00"],
    ];
    const wrong = [];
    for (const [modifiers, key, wanted] of presses) {
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
      const given = await page.evaluate(() => document.body.dataset.lastKey);
      if (given !== wanted) wrong.push(`${[...modifiers, key].join("+")} gave ${given}, wanted ${wanted}`);
    }
    if (wrong.length) throw new Error(wrong.join("; "));
  }],
  ["Ctrl+Left leaves the view where it is, where Left moves it", async (page) => {
    const withKey = async (modifiers, key, waits) => {
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
      await waitsOrEnd(page, waits);
      return JSON.stringify(await shownScreen(page));
    };
    const right = await withKey([], "ArrowRight", 2);
    if ((await withKey(["Control"], "ArrowLeft", 3)) !== right) throw new Error("Ctrl+Left changed the screen");
    if ((await withKey([], "ArrowLeft", 4)) === right) throw new Error("Left did not move the view back");
  }],
  ["keys the viewer needs are kept from the browser, its shortcuts are left to it", async (page) => {
    const kept = await page.evaluate(() => ["F1", "F5", "PageDown", "ArrowDown", "Home", " ", "/", { key: "t", ctrlKey: true }, { key: "F12" }].map((k) => {
      const event = new KeyboardEvent("keydown", { ...(typeof k === "string" ? { key: k } : k), cancelable: true, bubbles: true });
      document.dispatchEvent(event);
      return event.defaultPrevented;
    }));
    const wanted = [true, true, true, true, true, true, true, false, false];
    if (kept.join() !== wanted.join()) throw new Error(`kept from the browser: ${kept.join()}, wanted ${wanted.join()}`);
  }],
  ["Ctrl with a non-letter gives the control bytes 00h, 1Bh-1Fh; zoom and tab keys stay the browser's too", async (page) => {
    // Ctrl and the key; the BIOS key as scan and character in hex; whether the browser's action is kept from it.
    const presses = [["\\", "2b1c", true], ["]", "1b1d", true], ["^", "071e", true], ["_", "0c1f", true], ["[", "1a1b", true],
      ["@", "0300", true], ["6", "071e", false], ["-", "0c1f", false], ["2", "0300", false], ["=", null, false], ["1", null, false]];
    const wrong = [];
    for (const [key, wanted, kept] of presses) {
      const given = await page.evaluate((key) => {
        delete document.body.dataset.lastKey;
        const event = new KeyboardEvent("keydown", { key, ctrlKey: true, cancelable: true, bubbles: true });
        document.dispatchEvent(event);
        return { key: document.body.dataset.lastKey ?? null, kept: event.defaultPrevented };
      }, key);
      if (given.key !== wanted || given.kept !== kept) wrong.push(`Ctrl+${key} gave ${given.key} (kept ${given.kept}), wanted ${wanted} (kept ${kept})`);
    }
    if (wrong.length) throw new Error(wrong.join("; "));
  }],
  ["a real Ctrl+\\ and Ctrl+] go into the file name field as 1Ch and 1Dh", async (page) => {
    await press(page, [0x74, 0x14]);
    await waitsOrEnd(page, 2);
    for (const [k, key] of ["\\", "]"].entries()) {
      await page.keyboard.down("Control");
      await page.keyboard.press(key);
      await page.keyboard.up("Control");
      await waitsOrEnd(page, 3 + k);
    }
    const row = await rowText(page, 5);
    if (row !== "  ENTER: \x1c\x1d") throw new Error(`the field shows "${row}"`);
  }],
  ["the wheel moves by lines, the rest kept, and a page at once by a page", async (page) => {
    const centre = await cellCentre(page, 12, 40);
    await page.mouse.move(centre.x, centre.y);
    // The turn in pixels and the top line it leaves: 33 pixels a line, the rest kept for the next turn.
    const turns = [[100, 4], [-34, 3], [20, 3], [20, 4], [-66, 3], [2000, 25]];
    for (const [deltaY, wanted] of turns) {
      const before = (await place(page)).row, waits = await keyWaits(page);
      await page.mouse.wheel({ deltaY });
      if (wanted !== before) await afterKeys(page, waits, Math.min(Math.abs(wanted - before), 1));
      for (let tries = 0; tries < 100 && (await place(page)).row !== wanted; ++tries) await new Promise((r) => setTimeout(r, 20));
      const now = (await place(page)).row;
      if (now !== wanted) throw new Error(`a wheel turn of ${deltaY} pixels from line ${before} shows line ${now}, wanted ${wanted}`);
    }
  }, manual],
  ["a fling of the wheel adds a page to its lines, where the same turns slowly give lines only", async (page) => {
    // Twelve turns of 100 pixels: slowly 36 lines; in a burst 21 lines, then a page once the burst
    // reaches a page's 759 pixels, then 12 lines more.
    const turns = (pause) => page.$eval("#stage", async (stage, pause) => {
      for (let k = 0; k < 12; ++k) {
        stage.dispatchEvent(new WheelEvent("wheel", { deltaY: 100, deltaMode: 0, cancelable: true, bubbles: true }));
        if (pause) await new Promise((r) => setTimeout(r, pause));
      }
    }, pause);
    await turns(150);
    const slow = (await place(page)).row;
    await press(page, [0, 0x47]);
    await page.waitForFunction(() => /Row=0001/.test(document.getElementById("live").textContent) || document.getElementById("live").textContent === "Line 1, column 1");
    await turns(0);
    const fast = (await place(page)).row;
    if (slow !== 37 || fast !== 56) throw new Error(`slow turns left line ${slow}, wanted 37; a burst ${fast}, wanted 56`);
  }, manual],
  ["a click on a word of the status row presses its key", async (page) => {
    // The word, and the top line and column it leaves.
    const clicks = [["PgDn", 23, 1], ["\x19", 24, 1], ["\x18", 23, 1], ["\x1a", 23, 21], ["\x1b", 23, 1], ["End", 242, 1], ["PgUp", 220, 1], ["Home", 1, 1]];
    for (const [word, row, column] of clicks) {
      const waits = await keyWaits(page);
      const at = await barWord(page, word);
      await page.mouse.click(at.x, at.y);
      await afterKeys(page, waits, 1);
      const now = await place(page);
      if (now.row !== row || now.column !== column) throw new Error(`a click on ${word} left line ${now.row} column ${now.column}, wanted ${row} ${column}`);
    }
    const waits = await keyWaits(page);
    const comma = await cellCentre(page, 24, (await rowText(page, 24)).indexOf(","));
    await page.mouse.click(comma.x, comma.y);
    const quit = await barWord(page, "Esc=Quit");
    await page.mouse.click(quit.x, quit.y);
    const state = await afterKeys(page, waits, 1);
    if (!state.ended || state.waits !== waits) throw new Error(`a click on the comma and on Esc=Quit: ${JSON.stringify(state)}`);
  }, manual],
  ["after Esc the notice of the end shows whole, above nothing, at every size", async (page) => {
    const sizes = [[320, 480], [390, 844], [1000, 700], [1280, 900], [1920, 1080], [2560, 1440], [480, 320]];
    const wrong = [];
    for (const [width, height] of sizes) {
      await page.setViewport({ width, height });
      await page.reload();
      await waitsOrEnd(page, 1);
      await screenView(page);
      await press(page, [0x1b, 0x01]);
      await page.waitForFunction(() => document.body.dataset.ended === "yes");
      const seen = await page.$eval("#note", (note) => {
        const box = note.getBoundingClientRect();
        const inside = box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth && box.height > 0;
        const corners = [[box.left + 2, box.top + 2], [box.right - 2, box.bottom - 2], [(box.left + box.right) / 2, (box.top + box.bottom) / 2]];
        const onTop = corners.every(([x, y]) => note.contains(document.elementFromPoint(x, y)));
        const frame = document.getElementById("frame").getBoundingClientRect();
        return { inside, onTop, apart: frame.bottom <= box.top, text: note.textContent };
      });
      if (!seen.inside || !seen.onTop || !seen.apart || !/Reload/.test(seen.text)) wrong.push(`${width} x ${height}: ${JSON.stringify(seen)}`);
    }
    if (wrong.length) throw new Error(wrong.join("; "));
  }],
  ["the text view shows the lines as they read, colours as classes, bookmarks as links, and leaves the keys to the browser", async (page) => {
    const marked = "colour-markup";
    await page.goto(pathToFileURL(join(folder, expected.scenarios.find((s) => s.name === marked).page)).href);
    await waitsOrEnd(page, 1);
    await page.click("#view");
    const lines = await textViewLines(page);
    // The line ~1FWhite on blue~07, grey, ~~ tilde, ~4 ~#1marker
    const wanted = { text: "White on blue, grey, ~ tilde, 4 marker" };
    if (!lines.some((l) => l.text === wanted.text && l.classes === "ff b1 f7 b0"))
      throw new Error(`no line reads ${JSON.stringify(wanted.text)} in white on blue, then grey: ${JSON.stringify(lines)}`);
    const links = await page.$$eval("#marks a", (links) => links.map((a) => [a.textContent, a.getAttribute("href")]));
    if (links.length !== 1 || !links[0][0].startsWith("F1: White on blue") || !/^#line-\d+$/.test(links[0][1]))
      throw new Error(`bookmark links: ${JSON.stringify(links)}`);
    if (await page.evaluate(() => document.activeElement?.id) !== "text") throw new Error("the text view has no focus");
    const taken = await page.evaluate(() => {
      const event = new KeyboardEvent("keydown", { key: "PageDown", cancelable: true, bubbles: true });
      document.getElementById("text").dispatchEvent(event);
      return { kept: event.defaultPrevented, waits: document.body.dataset.keyWaits };
    });
    if (taken.kept || taken.waits !== "1") throw new Error(`PgDn in the text view: ${JSON.stringify(taken)}`);
  }],
  ["the place is kept from the screen to the text and back", async (page) => {
    await page.setViewport({ width: 1000, height: 700 });
    for (const key of [[0, 0x51], [0, 0x51], [0, 0x50]]) await press(page, key);
    await waitsOrEnd(page, 4);
    await page.click("#view");
    const top = await textTop(page);
    if (top !== 46) throw new Error(`the text view starts at line ${top}, the screen at 46`);
    await page.$eval("#text", (view) => (view.scrollTop = document.getElementById("line-120").offsetTop));
    const waits = await keyWaits(page);
    await page.click("#view");
    await afterKeys(page, waits, 1);
    for (let tries = 0; tries < 50 && (await place(page)).row !== 120; ++tries) await new Promise((r) => setTimeout(r, 20));
    const back = await place(page);
    if (back.row !== 120) throw new Error(`back on the screen at line ${back.row}, the text view was at 120`);
    if (await page.evaluate(() => document.activeElement?.id) !== "stage") throw new Error("the screen has no focus");
  }, manual],
  ["the page starts with the focus on the screen, Tab leaves it in order, and the live line says the place", async (page) => {
    if (await page.evaluate(() => document.activeElement?.id) !== "stage") throw new Error("the focus does not start on the screen");
    const order = [];
    for (let k = 0; k < 3; ++k) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName));
    }
    // On a desktop with room, the touch keys and the on-screen keyboard's field take no stop.
    if (order[0] !== "view" || order.some((stop) => !["view", "stage", "BODY"].includes(stop))) throw new Error(`Tab goes to ${order.join(", ")}`);
    await press(page, [0, 0x51]);
    await page.waitForFunction(() => document.getElementById("live").textContent === "Line 23, column 1", { timeout: 10000 });
  }, manual],
];

async function tap(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  if (!box) throw new Error(`${selector} is not shown`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function tapToScreenView(page) {
  if ((await page.evaluate(() => document.body.dataset.view)) === "text") await tap(page, "#view");
}

// What the on-screen keyboard gives: text composed into the focused field, no key presses.
async function touchType(page, text) {
  await tap(page, "#keyboard");
  const session = await page.createCDPSession();
  await session.send("Input.insertText", { text });
  await session.detach();
}

// The key (scan and character in hex) a word of the status row stands for at the command level.
const wordOfKey = { "011b": "Esc=Quit", 4800: "\x18", 5000: "\x19", "4d00": "\x1a", "4b00": "\x1b", 4900: "PgUp", 5100: "PgDn",
  4700: "Home", "4f00": "End", 1474: "T=Print", 2166: "F=Find", "2e63": "C=Cont" };

// Plays a key by touch where it has a touch form: a word of the status row, a touch key, or the
// on-screen keyboard; by a key press only where it has none.
async function touchPress(page, [character, scan], count) {
  const key = ((scan << 8) | character).toString(16).padStart(4, "0");
  const status = await rowText(page, 24);
  const atCommand = status.startsWith("Esc=Quit,");
  ++count.touched;
  if (atCommand && wordOfKey[key]) {
    const at = await barWord(page, wordOfKey[key]);
    return page.touchscreen.tap(at.x, at.y);
  }
  if (["1c0d", "011b", "316e"].includes(key)) return tap(page, `.touch [data-key='${key}']`);
  if (character === 0 && scan >= 0x3b && scan <= 0x44 && (await page.$(`#fkeys [data-key='${(scan << 8).toString(16)}']`)))
    return tap(page, `#fkeys [data-key='${(scan << 8).toString(16)}']`);
  if (character >= 0x20 && character < 0x7f && pressFor([character, scan])?.modifiers.length === 0) return touchType(page, String.fromCharCode(character));
  --count.touched;
  ++count.pressed;
  return press(page, [character, scan]);
}

// Chromium only: the accessibility check, touch on an emulated touch screen, and the phone.
const chromiumChecks = [
  ["on a phone with no keyboard a reader pages to the end, finds a word, jumps to a bookmark, writes the text and quits, by touch alone", async (page, browser) => {
    const downloads = await browser.downloadsFor();
    await browser.saveDownloads(page, downloads);
    await page.setViewport(phone);
    await waitsOrEnd(page, 1);
    if ((await page.evaluate(() => document.body.dataset.view)) !== "text") throw new Error("the phone does not start in the text view");
    await tapToScreenView(page);
    const step = async (what, act, wanted) => {
      const waits = await keyWaits(page);
      await act();
      await afterKeys(page, waits, 1);
      for (let tries = 0; tries < 50 && !(await wanted()); ++tries) await new Promise((r) => setTimeout(r, 20));
      if (!(await wanted())) throw new Error(`${what}: the status row shows "${await rowText(page, 24)}"`);
    };
    const at = async (row) => (await place(page)).row === row;
    const top = await cellCentre(page, 18, 40), higher = await cellCentre(page, 8, 40);
    // A slow swipe scrolls by lines, less than a page.
    await step("a swipe up", () => touchPath(page, line([top.x, top.y], [higher.x, higher.y], 10), 30),
      async () => { const row = (await place(page)).row; return row > 2 && row < 23; });
    await step("a tap on End", async () => { const w = await barWord(page, "End"); await page.touchscreen.tap(w.x, w.y); }, () => at(242));
    await step("a tap on F=Find", async () => { const w = await barWord(page, "F=Find"); await page.touchscreen.tap(w.x, w.y); },
      async () => (await rowText(page, 24)).startsWith("Enter string:"));
    await touchType(page, "CHECKING");
    // The search begins at the document's start: the list of bookmarks first, then the heading.
    await step("finding CHECKING", () => tap(page, "[data-key='1c0d']"), () => at(10));
    await step("a tap on C=Cont", async () => { const w = await barWord(page, "C=Cont"); await page.touchscreen.tap(w.x, w.y); }, () => at(199));
    await step("a tap on F3", () => tap(page, "#fkeys [data-key='3d00']"), () => at(67));
    await step("a tap on T=Print", async () => { const w = await barWord(page, "T=Print"); await page.touchscreen.tap(w.x, w.y); },
      async () => (await rowText(page, 5)).startsWith("  ENTER:"));
    await touchType(page, "manual.txt");
    await step("writing manual.txt", () => tap(page, "[data-key='1c0d']"), () => at(67));
    const pagePath = join(folder, expected.scenarios.find((s) => s.name === manual).page);
    const d = await downloaded(downloads, "manual.txt", packTool("--extract", "--encoding", "utf-8", pagePath).toString("hex"));
    if (d) throw new Error(d);
    const quit = await barWord(page, "Esc=Quit");
    await page.touchscreen.tap(quit.x, quit.y);
    await page.waitForFunction(() => document.body.dataset.ended === "yes", { timeout: 10000 });
    const notice = await page.$eval("#note", (note) => {
      const box = note.getBoundingClientRect();
      return box.bottom <= innerHeight && box.top >= 0 && note.textContent;
    });
    if (!notice || !/Reload/.test(notice)) throw new Error(`the end notice: ${notice}`);
  }, manual],
  ["screenshots of each view, on a desktop and on a phone, for the README", async (page) => {
    const shots = join(folder, "screenshots");
    mkdirSync(shots, { recursive: true });
    await page.setViewport({ width: 1000, height: 680 });
    await waitsOrEnd(page, 1);
    await page.screenshot({ path: join(shots, "screen-view.png") });
    await page.click("#view");
    await page.screenshot({ path: join(shots, "text-view.png") });
    await page.setViewport({ ...phone, deviceScaleFactor: 1 });
    await waitsOrEnd(page, 1);
    await page.screenshot({ path: join(shots, "phone-text-view.png") });
    await tapToScreenView(page);
    await page.screenshot({ path: join(shots, "phone-screen-view.png") });
  }, manual],
  ["axe-core finds no violation of level A or AA in the screen view or the text view", async (page) => {
    const inScreen = await accessibilityViolations(page);
    await page.click("#view");
    const inText = await accessibilityViolations(page);
    if (inScreen.length || inText.length) throw new Error(`screen view: ${inScreen.join("; ") || "none"}; text view: ${inText.join("; ") || "none"}`);
  }, manual],
];

// Touch, on Chromium's emulated touch screen: the protocol's touch events, as a finger gives them.
async function touchPath(page, points, stepMilliseconds) {
  const session = await page.createCDPSession();
  const at = ([x, y]) => [{ x, y, id: 1 }];
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
  for (const point of points.slice(1)) {
    await new Promise((r) => setTimeout(r, stepMilliseconds));
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(point) });
  }
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

function line(from, to, steps) {
  return Array.from({ length: steps + 1 }, (_, k) => [from[0] + ((to[0] - from[0]) * k) / steps, from[1] + ((to[1] - from[1]) * k) / steps]);
}

const touchChecks = [
  ["a slow swipe scrolls by lines as the finger goes, sideways by a step, a fast one by a page more", async (page) => {
    await page.setViewport({ width: 960, height: 640, hasTouch: true, isMobile: false });
    await waitsOrEnd(page, 1);
    const top = await cellCentre(page, 20, 40), rowPixels = (await cellCentre(page, 21, 40)).y - top.y;
    // From, to, steps and milliseconds a step; the place the swipe leaves.
    const swipes = [
      [[40, 20], [40, 14.5], 10, 40, 6, 1],
      [[40, 15], [40, 18.5], 6, 40, 3, 1],
      [[60, 10], [20, 10.2], 8, 30, 3, 21],
      [[20, 10], [60, 10.2], 8, 30, 3, 1],
      // A flick: two protocol messages between the finger's landing and its lifting.
      [[40, 22], [40, 1.5], 1, 0, 3 + 20 + 22, 1],
    ];
    for (const [from, to, steps, ms, row, column] of swipes) {
      const waits = await keyWaits(page);
      const a = await cellCentre(page, from[1], from[0]), b = await cellCentre(page, to[1], to[0]);
      await touchPath(page, line([a.x, a.y], [b.x, b.y], steps), ms);
      await afterKeys(page, waits, 1);
      for (let tries = 0; tries < 50 && (await place(page)).row !== row; ++tries) await new Promise((r) => setTimeout(r, 20));
      const now = await place(page);
      if (now.row !== row || now.column !== column) throw new Error(`a swipe from ${from} to ${to} left line ${now.row} column ${now.column}, wanted ${row} ${column} (a row is ${rowPixels} pixels)`);
    }
  }, manual],
  ["a tap on a word of the status row presses its key", async (page) => {
    await page.setViewport({ width: 960, height: 640, hasTouch: true, isMobile: false });
    await waitsOrEnd(page, 1);
    const waits = await keyWaits(page);
    const at = await barWord(page, "PgDn");
    await page.touchscreen.tap(at.x, at.y);
    await afterKeys(page, waits, 1);
    const now = await place(page);
    if (now.row !== 23) throw new Error(`a tap on PgDn left line ${now.row}`);
  }, manual],
];

async function check(browser, [name, body, scenarioName]) {
  const scenario = expected.scenarios.find((s) => s.name === (scenarioName ?? expected.scenarios[0].name));
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.printCalls = 0;
    window.print = () => ++window.printCalls;
  });
  try {
    await page.goto(pathToFileURL(join(folder, scenario.page)).href);
    await waitsOrEnd(page, 1);
    await body(page, browser);
    return [];
  } catch (error) {
    return [error.message];
  } finally {
    await page.close();
  }
}

// Chromium saves each page's downloads where it is told; Firefox into the folder its profile
// names, which is emptied for each scenario.
async function launchBrowser() {
  const work = mkdtempSync(join(tmpdir(), `selfdoc-${browserName}-`));
  let browser;
  if (browserName !== "firefox") {
    browser = await launch({ executablePath: chromiumPath(), args: chromiumArguments(join(work, "profile")), headless: true });
    browser.downloadsFor = async () => mkdtempSync(join(work, "downloads-"));
    browser.saveDownloads = async (page, downloads) => {
      const session = await page.createCDPSession();
      await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    };
  } else {
    const downloads = join(work, "downloads");
    mkdirSync(downloads);
    browser = await launch({ browser: "firefox", executablePath: firefoxPath(), headless: true, extraPrefsFirefox: firefoxPreferences(downloads) });
    browser.downloadsFor = async () => {
      rmSync(downloads, { recursive: true, force: true });
      mkdirSync(downloads);
      return downloads;
    };
    browser.saveDownloads = async () => {};
  }
  browser.work = work;
  return browser;
}

const browser = await launchBrowser();
let passed = 0, failed = 0;
try {
  for (const scenario of expected.scenarios) {
    const problems = await play(browser, scenario);
    if (problems.length === 0) {
      ++passed;
      continue;
    }
    ++failed;
    console.log(`FAILED ${scenario.name}:\n  ${problems.join("\n  ")}`);
  }
  const checks = { chromium: faceChecks.concat(chromiumChecks, touchChecks), firefox: faceChecks, phone: [] }[browserName];
  for (const faceCheck of checks) {
    const problems = await check(browser, faceCheck);
    if (problems.length === 0) {
      ++passed;
      continue;
    }
    ++failed;
    console.log(`FAILED ${faceCheck[0]}:\n  ${problems.join("\n  ")}`);
  }
} finally {
  await browser.close();
  rmSync(browser.work, { recursive: true, force: true });
}
if (browserName === "phone") console.log(`phone: ${touchCount.touched} keys by touch, ${touchCount.pressed} with no touch form pressed`);
console.log(`${browserName}: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
