#!/usr/bin/env bash
# Unpacks Debian's musl-dev for arm64 into DEST (DEST/usr/lib/aarch64-linux-musl, ...), for the
# aarch64 stub. apt works on lists of its own under DEST, so the host's architectures and
# packages stay as they are.
#   bash tools/fetch-musl-arm64.sh DEST
set -euo pipefail
dest=$1
[ -f "$dest/usr/lib/aarch64-linux-musl/libc.a" ] && exit 0
state="$dest/apt"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
apt_options=(-o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" -o "Dir::State::Status=/dev/null"
  -o APT::Architecture=arm64 -o APT::Architectures=arm64 -qq)
apt-get "${apt_options[@]}" update </dev/null
(cd "$state" && apt-get "${apt_options[@]}" download musl-dev:arm64 </dev/null 2>/dev/null)
dpkg-deb -x "$state"/musl-dev_*_arm64.deb "$dest"
