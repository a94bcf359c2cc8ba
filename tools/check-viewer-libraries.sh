#!/usr/bin/env bash
# Fails when the viewer needs a C++ runtime library (or libm) at start; prints what it needs.
#   bash tools/check-viewer-libraries.sh VIEWER
set -euo pipefail
viewer=$1
needed=$(readelf -d "$viewer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$viewer needs: $(echo $needed)"
if echo "$needed" | grep -E '^(libstdc\+\+|libgcc_s|libm)\.so' >/dev/null; then
  echo "the viewer must not need libstdc++, libgcc_s or libm" >&2
  exit 1
fi
