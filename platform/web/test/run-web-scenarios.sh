#!/usr/bin/env bash
# The browser test: writes the scenarios' pages and the in-memory viewer's screens, then plays
# them in headless Chromium or Firefox. Says what is missing when a tool is not installed.
#   run-web-scenarios.sh EXPECTATIONS-TOOL PACK-TOOL STUB SCENARIOS SOURCE-DIR WORK-DIR MISSING [chromium | firefox | phone]
set -euo pipefail
tool=$1 pack=$2 stub=$3 scenarios=$4 source=$5 work=$6 missing=${7:-} browser=${8:-chromium}

problems=()
[ -n "$missing" ] && problems+=("the browser viewer was not built; missing: $missing")
command -v node >/dev/null || problems+=("node (Debian package nodejs)")
case $browser in
chromium | phone)
  [ -n "${SELFDOC_CHROMIUM:-}" ] || command -v chromium >/dev/null ||
    problems+=("chromium (Debian package chromium, or set SELFDOC_CHROMIUM)") ;;
firefox)
  [ -n "${SELFDOC_FIREFOX:-}" ] || command -v firefox-esr >/dev/null || command -v firefox >/dev/null ||
    problems+=("firefox (Debian package firefox-esr, or set SELFDOC_FIREFOX)") ;;
*)
  problems+=("a browser: $browser is neither chromium nor firefox") ;;
esac
for module in puppeteer-core axe-core; do
  [ -d "$source/node_modules/$module" ] || problems+=("$module (run npm ci in the repository)")
done
if [ ${#problems[@]} -gt 0 ]; then
  echo "browser test cannot run:"
  printf '  %s\n' "${problems[@]}"
  exit 1
fi
rm -rf "$work"
"$tool" "$stub" "$scenarios" "$source" "$work"
SELFDOC_PACK=$pack NODE_PATH="$source/node_modules" node "$source/platform/web/test/play_scenarios.mjs" "$work" "$browser"
