// Plays the shared scenarios on the browser viewer in headless Chromium or Firefox with real key
// events, comparing text, colours and cursor with the in-memory viewer's at every key wait and
// at the end, the downloads byte for byte, and that the page asks for nothing from the network.
//   node play_scenarios.mjs EXPECTATIONS-DIR [chromium | firefox]
import { launch } from "puppeteer-core";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";
import { chromiumPath, chromiumArguments } from "./chromium.mjs";
import { firefoxPath, firefoxPreferences } from "./firefox.mjs";

const folder = resolve(process.argv[2] ?? ".");
const browserName = process.argv[3] ?? "chromium";
if (browserName !== "chromium" && browserName !== "firefox") throw new Error(`no browser "${browserName}": chromium or firefox`);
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
    await page.goto(url);
    let waits = 0;
    for (;;) {
      const state = await waitsOrEnd(page, waits + 1);
      if (state.ended) break;
      waits = state.waits;
      if (waits > scenario.waits.length) throw new Error(`the page waited for key ${waits}; the in-memory viewer ended after ${scenario.waits.length}`);
      const d = difference(await shownScreen(page), scenario.waits[waits - 1]);
      if (d) throw new Error(`at key wait ${waits}: ${d}`);
      await press(page, waits <= scenario.keys.length ? scenario.keys[waits - 1] : [0x1b, 0x01]);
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

// What only this face does: its file service's reasons, printing, and the keys it keeps from
// the browser or leaves to it. Each gets a fresh page of the first scenario's document.
const faceChecks = [
  ["a name with a folder is not written, and the status row says why", async (page) => {
    await press(page, [0x74, 0x14]);
    await typed(page, "a/b");
    await press(page, [0x0d, 0x1c]);
    const row = await rowText(page, 24);
    if (row !== "Not written: a/b: a download takes a file name, no folder") throw new Error(`status row: "${row}"`);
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
];

async function check(browser, [name, body]) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.printCalls = 0;
    window.print = () => ++window.printCalls;
  });
  try {
    await page.goto(pathToFileURL(join(folder, expected.scenarios[0].page)).href);
    await waitsOrEnd(page, 1);
    await body(page);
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
  if (browserName === "chromium") {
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
  for (const faceCheck of faceChecks) {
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
console.log(`${browserName}: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
