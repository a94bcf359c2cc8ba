// Finds Chromium (SELFDOC_CHROMIUM, else chromium on PATH) and the flags of a quiet headless run.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";

// The first of the names that is an executable on PATH, or null.
export function onPath(...names) {
  for (const name of names)
    for (const folder of (process.env.PATH ?? "").split(delimiter)) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  return null;
}

export function chromiumPath() {
  const found = process.env.SELFDOC_CHROMIUM || onPath("chromium");
  if (!found) throw new Error("chromium is missing: install Debian's chromium or set SELFDOC_CHROMIUM");
  return found;
}

// A fresh profile each run, nothing fetched in the background; no sandbox only as root.
export function chromiumArguments(profile) {
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return flags;
}
