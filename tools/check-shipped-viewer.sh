#!/usr/bin/env bash
# Checks that a built-in viewer is packed from the stub as it is now, not from an earlier one:
# packing its document into the current stub again must give the same bytes.
#   bash tools/check-shipped-viewer.sh PACK STUB VIEWER PACK-OPTIONS... DOCUMENT
set -euo pipefail
pack=$1 stub=$2 viewer=$3
shift 3
again=$(mktemp)
trap 'rm -f "$again"' EXIT
"$pack" --viewer "$stub" -o "$again" "$@" 2>/dev/null
if ! cmp -s "$again" "$viewer"; then
  echo "$viewer is not packed from the current $stub: build once more, and mend the build's order"
  exit 1
fi
echo "$viewer is packed from the current stub"
