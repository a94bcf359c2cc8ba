// Finds Firefox (SELFDOC_FIREFOX, else firefox-esr or firefox on PATH) and the preferences of a
// quiet headless run that saves downloads into a given folder without asking.
import { onPath } from "./chromium.mjs";

export function firefoxPath() {
  const found = process.env.SELFDOC_FIREFOX || onPath("firefox-esr", "firefox");
  if (!found) throw new Error("firefox is missing: install Debian's firefox-esr or set SELFDOC_FIREFOX");
  return found;
}

// Puppeteer's own fresh profile takes these beside its defaults, which already keep Firefox
// from updating itself and from fetching anything in the background. Every request goes to a
// proxy on a port where nothing listens, so that none reaches a network; the test's listener
// does not see every request of a page opened from a file in Firefox.
export function firefoxPreferences(downloads) {
  return {
    "network.proxy.type": 1,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1",
    "network.proxy.ssl_port": 9,
    "network.proxy.socks": "127.0.0.1",
    "network.proxy.socks_port": 9,
    "network.proxy.no_proxies_on": "",
    "network.proxy.allow_hijacking_localhost": true,
    "network.proxy.socks_remote_dns": true,
    "browser.download.folderList": 2,
    "browser.download.dir": downloads,
    "browser.download.useDownloadDir": true,
    "browser.download.always_ask_before_handling_new_types": false,
    "browser.download.start_downloads_in_tmp_dir": false,
    "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream",
    "browser.download.panel.shown": true,
  };
}
