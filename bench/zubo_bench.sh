#!/usr/bin/env bash
# zubo against pr -6 -t -w 80 (coreutils) and column -c 80 (bsdextrautils)
# on a list of a million lines. Output goes into a pipe, not to /dev/null.
# Prints a Markdown table of the medians; RUNS sets the number of runs.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine column:bsdextrautils pr:coreutils
runs=${RUNS:-20}

# Only zubo is built, so a half-finished other program does not stop the bench.
cmake -S "$bench_root" -B "$bench_root/build-bench" -DCMAKE_BUILD_TYPE=Release -DWORDGAMES_TESTS=OFF >/dev/null
cmake --build "$bench_root/build-bench" -j"$(nproc)" --target zubo >/dev/null
zubo=$bench_root/build-bench/zubo

# A million lines: the default word list over and over.
cd "$bench_data"
list=zubo_million.lst   # a relative name: zubo takes an argument beginning with "/" as options
if [ "$(wc -l < "$list" 2>/dev/null || echo 0)" -ne 1000000 ]; then
  : > "$list.tmp"
  while [ "$(wc -l < "$list.tmp")" -lt 1000000 ]; do cat "$bench_root/data/word.lst" >> "$list.tmp"; done
  head -n 1000000 "$list.tmp" > "$list"
  rm -f "$list.tmp"
fi

hyperfine -N --runs "$runs" --warmup 2 --export-json zubo_bench.json \
  -n zubo "sh -c '$zubo -c -w 80 -h 24 $list | cat > /dev/null'" \
  -n pr "sh -c 'pr -6 -t -w 80 $list | cat > /dev/null'" >/dev/null
hyperfine -N --runs 3 --warmup 1 --export-json zubo_bench_column.json \
  -n column "sh -c 'column -c 80 $list | cat > /dev/null'" >/dev/null

python3 - zubo_bench.json zubo_bench_column.json "$(nproc)" <<'PY'
import json, sys
r = {}
for name in sys.argv[1:3]:
    for x in json.load(open(name))["results"]:
        r[x["command"]] = x
pr = r["pr"]["median"]
print(f"1,000,000 lines ({sys.argv[3]} cores), medians, output into a pipe:\n")
print("| command | median ms | min ms | max ms | time / pr's |")
print("|---|---|---|---|---|")
for label, key in (("zubo -c -w 80 -h 24", "zubo"), ("pr -6 -t -w 80", "pr"), ("column -c 80", "column")):
    x = r[key]
    print(f"| {label} | {x['median']*1000:.1f} | {x['min']*1000:.1f} | {x['max']*1000:.1f} | {x['median']/pr:.2f} |")
PY
