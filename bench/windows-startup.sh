#!/usr/bin/env bash
# Start-up of the Windows viewer under wine beside the Unix viewer's, both in a tmux pane of
# 80 x 25: the time from starting the program to its status row on the pane, the median of
# ROUNDS (default 10) starts, with the wineserver kept running; and the packed .exe's size.
#
#   bash bench/windows-startup.sh BUILD [ROUNDS]     BUILD: a build folder with selfdoc.exe
set -euo pipefail
build=$(realpath "${1:?a build folder}")
rounds=${2:-10}
work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
DISPLAY= wineboot --init </dev/null >/dev/null 2>&1
wineserver -p60 </dev/null >/dev/null 2>&1 || true
printf 'set -g status off\n' >"$work/tmux.conf"

# Seconds from the start of `command` to the status row on the pane.
first_screen() {
  local socket=$work/tmux.socket start end
  start=$(date +%s%N)
  tmux -S "$socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 -c "$work" "$1; sleep 10"
  until tmux -S "$socket" capture-pane -p 2>/dev/null | grep -q "Esc=Quit"; do sleep 0.002; done
  end=$(date +%s%N)
  tmux -S "$socket" kill-server
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

first_screen "wine '$build/selfdoc.exe'" >/dev/null  # the first start loads wine's DLLs from disk
windows=$(for _ in $(seq "$rounds"); do first_screen "wine '$build/selfdoc.exe'"; done | median)
unix=$(for _ in $(seq "$rounds"); do first_screen "'$build/selfdoc'"; done | median)
echo "start-up to the first screen, median of $rounds (ms): windows under wine $windows, unix $unix"
echo "selfdoc.exe: $(stat -c %s "$build/selfdoc.exe") bytes (stripped, the manual packed)"
