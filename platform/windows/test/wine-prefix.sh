#!/usr/bin/env bash
# The one wine prefix of a test run: `make DIR` creates it and leaves its wineserver running
# for the tests' quick starts; `remove DIR` stops that server and deletes the prefix.
set -euo pipefail
action=$1
prefix=$(realpath -m "$2")
export WINEPREFIX=$prefix WINEDEBUG=-all
for program in wine wineboot wineserver; do
  command -v "$program" >/dev/null || { echo "$program is missing (Debian packages wine and wine64)"; exit 1; }
done
case "$action" in
  make)
    rm -rf "$prefix"
    # No display: wineboot makes the prefix without a window.
    DISPLAY= timeout 300 wineboot --init </dev/null >/dev/null 2>&1
    [ -d "$prefix/drive_c/windows/system32" ] || { echo "wineboot made no prefix in $prefix"; exit 1; }
    # wineboot's server ends with the registry saved; then one that stays while the tests run
    # (and two minutes after the last), so that each viewer starts in a fraction of a second.
    wineserver -w
    wineserver -p120 </dev/null >/dev/null 2>&1
    echo "wine prefix made in $prefix"
    ;;
  remove)
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    ;;
esac
