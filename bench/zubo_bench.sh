#!/usr/bin/env bash
# zubo against pr -6 -t -w 80 (coreutils) and column -c 80 (bsdextrautils)
# on a list of a million lines. Output goes into a pipe, not to /dev/null.
# The commands take turns, round after round, so that changes in the load
# of the machine fall on all of them alike. Prints a Markdown table;
# RUNS sets the number of rounds (column, being slow, runs in 3 of them).
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages column:bsdextrautils pr:coreutils
rounds=${RUNS:-30}

# Only zubo is built, so a half-finished other program does not stop the bench.
build_programs zubo
zubo=$bin/zubo

# A million lines: the default word list over and over.
cd "$bench_data"
list=zubo_million.lst   # a relative name: zubo takes an argument beginning with "/" as options
if [ "$(wc -l 2>/dev/null < "$list" || echo 0)" -ne 1000000 ]; then
  : > "$list.tmp"
  while [ "$(wc -l < "$list.tmp")" -lt 1000000 ]; do cat "$word_list" >> "$list.tmp"; done
  head -n 1000000 "$list.tmp" > "$list"
  rm -f "$list.tmp"
fi

python3 - "$rounds" "$(nproc)" "$zubo" "$list" <<'PY'
import statistics, subprocess, sys, time
rounds, cores, zubo, lst = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = [
    ("zubo -c -w 80 -h 24", f"{zubo} -c -w 80 -h 24 {lst} | cat > /dev/null", rounds),
    ("pr -6 -t -w 80", f"pr -6 -t -w 80 {lst} | cat > /dev/null", rounds),
    ("column -c 80", f"column -c 80 {lst} | cat > /dev/null", 3),
]
times = {label: [] for label, _, _ in commands}
for label, command, _ in commands:  # warm-up: file cache, binaries
    subprocess.run(command, shell=True, check=True)
for n in range(rounds):
    for label, command, count in commands:
        if n < count:
            start = time.perf_counter()
            subprocess.run(command, shell=True, check=True)
            times[label].append(time.perf_counter() - start)
pr = statistics.median(times["pr -6 -t -w 80"])
print(f"1,000,000 lines, {rounds} rounds taken in turn, {cores} cores, output into a pipe:\n")
print("| command | median ms | min ms | max ms | median / pr's |")
print("|---|---|---|---|---|")
for label, _, _ in commands:
    t = times[label]
    print(f"| {label} | {statistics.median(t)*1000:.1f} | {min(t)*1000:.1f} | {max(t)*1000:.1f} | {statistics.median(t)/pr:.2f} |")
PY
