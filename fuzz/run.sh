#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds:
#   fuzz/run.sh [SECONDS] [TARGET...]
# The working corpus grows under $FUZZ_WORK (default /tmp/wordgames-fuzz);
# the seeds in fuzz/corpus/ start it. Findings are written there as crash-*,
# leak-* or timeout-* files and end the run of that target. See README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
work=${FUZZ_WORK:-/tmp/wordgames-fuzz}
build=$root/build-fuzz

. "$root/scripts/setup.sh"
need_packages clang libclang-rt-dev cmake make
# Runs started side by side (each with its own FUZZ_WORK) build one at a time.
mkdir -p "$build"
(
  flock 9
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DWORDGAMES_FUZZ=ON -DWORDGAMES_TESTS=OFF \
    -DWORDGAMES_WITH_TRUMO=ON -DWORDGAMES_WITH_ZUBO=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$jobs" >/dev/null
) 9>"$build/.build-lock"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pexa_fuzz trumo_fuzz zubo_fuzz)
status=0
for t in "${targets[@]}"; do
  name=${t%_fuzz}
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  echo "== $t for ${seconds}s"
  if ! "$build/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/$name/findings/" "$work/$name/corpus" "$root/fuzz/corpus/$name" \
      > "$work/$name/log" 2>&1; then
    status=1
    echo "finding: see $work/$name/findings and $work/$name/log"
  fi
  grep -E '^Done [0-9]+ runs' "$work/$name/log" || tail -3 "$work/$name/log"
done
exit $status
