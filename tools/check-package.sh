#!/usr/bin/env bash
# Makes the Debian package of a build folder, unpacks it into a scratch root, and packs and
# runs a document for every target from the installed files alone, by hand and through a
# CMake project of a user's own (find_package(selfdoc), selfdoc_add_viewer).
#   bash tools/check-package.sh BUILD
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
(cd "$build" && cpack -G DEB >/dev/null)
dpkg -x "$build"/selfdoc_*.deb "$root"
pack="$root/usr/bin/selfdoc-pack"
printf 'from the installed files\r\n' >"$root/doc.txt"
status=0
for target in unix linux-x86_64 linux-aarch64 dos html windows-x86_64; do
  if ! "$pack" --target "$target" -o "$root/viewer-$target" "$root/doc.txt"; then
    echo "check-package: $target: the installed pack tool made no viewer"
    status=1
    continue
  fi
  # Run where this machine can: natively, or the aarch64 one through qemu.
  run=()
  case "$target" in
    linux-aarch64) command -v qemu-aarch64-static >/dev/null && run=(qemu-aarch64-static) || continue ;;
    dos | html | windows-x86_64)
      # Viewers for another system: the installed tool reads back what it packed.
      if [ "$("$pack" --extract "$root/viewer-$target")" != $'from the installed files\r' ]; then
        echo "check-package: $target: the packed viewer does not carry its document"
        status=1
      else
        echo "check-package: $target: packed"
      fi
      continue ;;
  esac
  if [ "$("${run[@]}" "$root/viewer-$target" --raw)" != $'from the installed files\r' ]; then
    echo "check-package: $target: the viewer does not show its document"
    status=1
  else
    echo "check-package: $target: packed and shown"
  fi
done

# The same through CMake: one call packs the notes for every target.
user="$root/user-build"
if ! cmake -S "$source/tests/cmake-user" -B "$user" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  "-DNOTES_TARGETS=unix;linux-x86_64;linux-aarch64;dos;html;windows-x86_64" >/dev/null || ! ninja -C "$user" >/dev/null; then
  echo "check-package: a CMake project could not pack its notes through find_package(selfdoc)"
  exit 1
fi
for viewer in notes notes-x86_64 notes-aarch64 NOTES.COM notes.html notes.exe; do
  if [ "$("$pack" --extract "$user/$viewer")" != $'packed by a project of its own\r' ]; then
    echo "check-package: selfdoc_add_viewer made no $viewer that carries the notes"
    status=1
  else
    echo "check-package: selfdoc_add_viewer: $viewer"
  fi
done
exit "$status"
