#!/usr/bin/env bash
# Fails when the viewer needs a C++ runtime library (or libm) at start; prints what it needs.
# A static viewer (the linux-* stubs) must load nothing at all: no interpreter, no library.
#   bash tools/check-viewer-libraries.sh VIEWER [static]
set -euo pipefail
viewer=$1
if [ "${2:-}" = static ]; then
  if readelf -l "$viewer" | grep -q INTERP || readelf -d "$viewer" 2>/dev/null | grep -q NEEDED; then
    echo "$viewer must be fully static: $(readelf -d "$viewer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')" >&2
    exit 1
  fi
  echo "$viewer loads nothing at start"
  exit 0
fi
needed=$(readelf -d "$viewer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$viewer needs: $(echo $needed)"
if echo "$needed" | grep -E '^(libstdc\+\+|libgcc_s|libm)\.so' >/dev/null; then
  echo "the viewer must not need libstdc++, libgcc_s or libm" >&2
  exit 1
fi
