#!/usr/bin/env bash
# Builds the benchmark and runs selfdoc beside less -X -S (and most); prints the tables and a JSON line.
#
#   bash bench/run-bench.sh            the full run (a few minutes)
#   bash bench/run-bench.sh --smoke    small texts, a short key script, 3 start-up rounds
#   bash bench/run-bench.sh --readme   the full run, then the table into README.md's "## Benchmark"
#
# Other options go to selfdoc_bench (--rounds N, --no-instructions, --keep-profiles, --trace).
# SELFDOC_BENCH_BUILD names an existing build folder to use (configured with the tests on);
# otherwise build-bench is configured and built here. Results also land in
# BUILD/bench-results/latest.md and latest.json.
set -euo pipefail
cd "$(dirname "$0")/.."

readme=0
smoke=0
args=()
for arg in "$@"; do
  case "$arg" in
    --readme) readme=1 ;;
    --smoke) smoke=1; args+=("$arg") ;;
    *) args+=("$arg") ;;
  esac
done

build=${SELFDOC_BENCH_BUILD:-build-bench}
if [ -z "${SELFDOC_BENCH_BUILD:-}" ]; then
  bash tools/build-tree.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFDOC_TESTS=ON -- selfdoc_bench >&2
fi
# The benchmark, the viewer it measures (the manual packed), the static stubs whose sizes it gives
# and the DOS and Windows ones that the viewer for every machine joins with them.
targets=(selfdoc_bench selfdoc-viewer)
for stub in stub-linux-x86_64 stub-linux-aarch64 selfdoc-dos-stub selfdoc-windows-stub; do
  if ninja -C "$build" -t query "$stub" >/dev/null 2>&1; then targets+=("$stub"); fi
done
ninja -C "$build" "${targets[@]}" </dev/null >&2

results="$build/bench-results"
mkdir -p "$results"
# A smoke run takes well under a minute, a full one about ten; the guard only stops a run that hangs.
limit=1800
[ "$smoke" -eq 1 ] && limit=240
status=0
timeout --kill-after=10 "$limit" "$build/selfdoc_bench" --build "$build" --source . --work "$build/bench-work" \
  --markdown "$results/latest.md" --json "$results/latest.json" ${args[@]+"${args[@]}"} </dev/null || status=$?
[ "$status" -eq 0 ] || { echo "run-bench: selfdoc_bench ended with status $status" >&2; exit "$status"; }

if [ "$readme" -eq 1 ]; then
  section="$results/readme-section.md"
  {
    echo "## Benchmark"
    echo
    echo "selfdoc beside \`less -X -S\` (and \`most\` where installed) on the same texts, keys and terminal. \`bash bench/run-bench.sh\`"
    echo "measures it again; \`bash bench/run-bench.sh --readme\` also rewrites this section."
    echo
    cat "$results/latest.md"
  } >"$section"
  # Replaces the section (up to the next "## " heading) or adds it at the end.
  awk -v section="$section" '
    function emit() { while ((getline line < section) > 0) print line; close(section) }
    /^## Benchmark[[:space:]]*$/ { emit(); done = 1; skipping = 1; next }
    skipping && /^## / { skipping = 0; print "" }
    !skipping { print }
    END { if (!done) { print ""; emit() } }
  ' README.md >"$results/README.md.new"
  mv "$results/README.md.new" README.md
  echo "run-bench: README.md's Benchmark section updated" >&2
fi
