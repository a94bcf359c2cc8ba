#!/usr/bin/env bash
# Checks that includes point one way: platform -> viewer -> document -> console, with the
# commands below the command loop, and the pack tool beside the faces, never a face itself.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What a folder's files may include, by the first folders of the included path.
allowed_for() {
  case "$1" in
    console/*) echo "console" ;;
    document/*) echo "console document" ;;
    viewer/command_loop.*) echo "console document viewer viewer/commands" ;;
    viewer/commands/*) echo "console document viewer viewer/commands" ;;
    viewer/*) echo "console document viewer" ;;
    platform/shared/*) echo "console document platform/shared" ;;
    platform/unix/*) echo "console document viewer viewer/commands platform/shared platform/unix" ;;
    platform/windows/test/*) echo "*" ;;
    platform/windows/*) echo "console document viewer platform/shared platform/windows" ;;
    platform/dos/test/*) echo "*" ;;
    platform/dos/*) echo "console document viewer platform/dos" ;;
    platform/web/test/*) echo "*" ;;
    platform/web/*) echo "console document viewer platform/web" ;;
    pack/*) echo "console document viewer viewer/commands pack" ;;
    *) echo "*" ;;
  esac
}

# The layer an include names: viewer/commands/ and platform/<face>/ count as their own.
layer_of() {
  case "$1" in
    viewer/commands/*) echo "viewer/commands" ;;
    platform/*/*) echo "${1%/*}" | cut -d/ -f1-2 ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  allowed=$(allowed_for "$file")
  [ "$allowed" = "*" ] && continue
  while IFS= read -r included; do
    layer=$(layer_of "$included")
    [ -z "$layer" ] && continue
    if [[ " $allowed " != *" $layer "* ]]; then
      echo "$file includes $included, against the direction of the layers"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find console document viewer platform pack -name '*.h' -o -name '*.cpp' | sort)
[ "$status" = 0 ] && echo "includes point one way"
exit "$status"
