#!/usr/bin/env bash
# Configures a build folder of this tree with Ninja and builds it: everything, or the targets
# named after --. Options before -- go to cmake; CXX chooses the compiler, as cmake reads it.
#   bash tools/build-tree.sh FOLDER [CMAKE OPTIONS...] [-- TARGETS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ $# -gt 0 ] && shift
cmake -S "$root" -B "$folder" -G Ninja ${options[@]+"${options[@]}"} >/dev/null </dev/null
ninja -C "$folder" "$@" </dev/null
