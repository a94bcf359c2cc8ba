#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side for a bounded time (argument: seconds
# per fuzzer, default 60); fails on any finding and keeps its input in fuzz/regressions/<target>/.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SELFDOC_FUZZ_BUILD:-$root/build-fuzz}
targets=(image_fuzz pack_fuzz loop_fuzz terminfo_fuzz)

# clang with its fuzzer and sanitizer runtimes: Debian's clang and libclang-rt-14-dev.
have_libfuzzer() {
  command -v clang++ >/dev/null &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null
}
if ! have_libfuzzer; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev >/dev/null
  fi
  have_libfuzzer || { echo "run-fuzzers: needs clang with libFuzzer (Debian: clang libclang-rt-14-dev)" >&2; exit 2; }
fi

CXX=clang++ bash "$root/tools/build-tree.sh" "$build" -DSELFDOC_FUZZ=ON -- "${targets[@]}"

# Runs one fuzzer and judges it; what it says goes to its report. Fails on a finding.
fuzz_one() {
  local target=$1
  # New inputs go to a working corpus in the build folder; the committed seeds stay as they are.
  local work="$build/fuzz-runs/$target"
  mkdir -p "$work/corpus" "$work/findings"
  rm -f "$work/findings"/*
  local inputs=("$work/corpus" "$root/fuzz/corpus/$target")
  if [ -d "$root/fuzz/regressions/$target" ]; then inputs+=("$root/fuzz/regressions/$target"); fi
  echo "== $target: $seconds s"
  local rc=0
  "$build/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -dict="$root/fuzz/selfdoc.dict" -artifact_prefix="$work/findings/" "${inputs[@]}" >"$work/log" 2>&1 || rc=$?
  grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" || true
  # Slow units are only reported; crashes, leaks, time-outs and running out of memory fail.
  local found=("$work/findings"/crash-* "$work/findings"/leak-* "$work/findings"/timeout-* "$work/findings"/oom-*)
  for slow in "$work/findings"/slow-unit-*; do
    if [ -e "$slow" ]; then echo "slow input: $slow"; fi
  done
  local kept=0
  for input in "${found[@]}"; do
    if [ -e "$input" ]; then kept=1; fi
  done
  if [ "$rc" = 0 ] && [ "$kept" = 0 ]; then return 0; fi
  grep -m1 -E "^$target: |ERROR: " "$work/log" || true
  tail -n 40 "$work/log"
  mkdir -p "$root/fuzz/regressions/$target"
  for input in "${found[@]}"; do
    if [ ! -e "$input" ]; then continue; fi
    cp "$input" "$root/fuzz/regressions/$target/"
    echo "kept fuzz/regressions/$target/$(basename "$input")"
  done
  echo "== $target FAILED (exit $rc); full log: $work/log"
  return 1
}

# All at once, each on a processor of its own; their reports in order afterwards.
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/fuzz-runs/$target"
  fuzz_one "$target" >"$build/fuzz-runs/$target/report" 2>&1 &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  wait "${pids[$k]}" || status=1
  cat "$build/fuzz-runs/${targets[$k]}/report"
done
exit "$status"
