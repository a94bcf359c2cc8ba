#!/usr/bin/env bash
# Compiles the viewer's logic as 16-bit freestanding code, as a DOS build would, warnings as
# errors. The build gives the flags (its one list of them).
#   bash tools/check-freestanding.sh ROOT FLAGS...
set -euo pipefail
cd "$1"
shift
flags=("$@" -Werror)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for source in console/video_buffer.cpp document/*.cpp viewer/*.cpp viewer/loop/*.cpp viewer/commands/*.cpp; do
  if ! g++ "${flags[@]}" -c "$source" -o "$out/$(basename "$source").o"; then
    echo "does not build freestanding: $source"
    status=1
  fi
done
[ "$status" = 0 ] && echo "viewer logic builds freestanding"
exit "$status"
