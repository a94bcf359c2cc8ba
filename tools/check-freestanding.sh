#!/usr/bin/env bash
# Compiles the viewer's logic as 16-bit freestanding code, as a DOS build would.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(-m16 -march=i386 -Os -std=c++20 -ffreestanding -fno-exceptions -fno-rtti
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie -fno-stack-protector
  -fno-threadsafe-statics -fno-tree-loop-distribute-patterns -nostdlib --param=min-pagesize=0
  -Wall -Wextra -Wpedantic -Werror -I.)
status=0
for source in console/video_buffer.cpp document/*.cpp viewer/*.cpp viewer/loop/*.cpp viewer/commands/*.cpp; do
  if ! g++ "${flags[@]}" -c "$source" -o "$out/$(basename "$source").o"; then
    echo "does not build freestanding: $source"
    status=1
  fi
done
[ "$status" = 0 ] && echo "viewer logic builds freestanding"
exit "$status"
