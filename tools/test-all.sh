#!/usr/bin/env bash
# Installs what is missing, builds selfdoc, and runs every test: plain, sanitized, fuzzed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The browser tests' driver and checker, exactly as package-lock.json records them, again
# whenever the lock file is newer than what is installed.
[ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund </dev/null
jobs=$(nproc)

run_suite() {  # build folder, extra cmake options...
  local dir=$1
  shift
  bash tools/build-tree.sh "$dir" "$@"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

echo "== sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer)"
run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSELFDOC_SANITIZE=ON -DSELFDOC_TESTS=ON
echo "== fuzzers"
bash fuzz/run-fuzzers.sh "${SELFDOC_FUZZ_SECONDS:-60}"
echo "== release build (with debug information)"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFDOC_TESTS=ON
echo "== benchmark smoke run, on the release build"
SELFDOC_BENCH_BUILD=build bash bench/run-bench.sh --smoke
echo "== the Debian package, installed into a scratch root, packs every target"
bash tools/check-package.sh build
