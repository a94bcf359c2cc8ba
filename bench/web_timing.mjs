// The browser viewer's figures in headless Chromium: the page's size, load to first screen, and
// time per key (the page's own key handling, the viewer's run and the drawing of changed cells).
//   node bench/web_timing.mjs [PAGE.html] [ROUNDS]     (default: build/selfdoc.html, 5)
import { launch } from "puppeteer-core";
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { chromiumPath, chromiumArguments } from "../platform/web/test/chromium.mjs";

const pagePath = resolve(process.argv[2] ?? "build/selfdoc.html");
const rounds = Number(process.argv[3] ?? 5);
const keysPerRound = 200;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const profile = mkdtempSync(join(tmpdir(), "selfdoc-bench-chromium-"));
const browser = await launch({ executablePath: chromiumPath(), args: chromiumArguments(profile), headless: true });
const loads = [], perKey = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      new MutationObserver(() => {
        if (document.body?.dataset.keyWaits === "1" && !window.firstScreen) window.firstScreen = performance.now();
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-key-waits"] });
    });
    await page.goto(pathToFileURL(pagePath).href);
    await page.waitForFunction(() => window.firstScreen !== undefined, { timeout: 10000 });
    loads.push(await page.evaluate(() => window.firstScreen));
    perKey.push(await page.evaluate((count) => {
      const start = performance.now();
      for (let k = 0; k < count; ++k)
        document.dispatchEvent(new KeyboardEvent("keydown", { key: k % 20 < 10 ? "PageDown" : "PageUp", bubbles: true }));
      return (performance.now() - start) / count;
    }, keysPerRound));
    await page.close();
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`page: ${statSync(pagePath).size} bytes`);
console.log(`load to first screen: ${median(loads).toFixed(1)} ms (median of ${rounds}; from navigation start)`);
console.log(`per key: ${(median(perKey) * 1000).toFixed(0)} us (median of ${rounds} rounds of ${keysPerRound} PgDn/PgUp)`);
