#!/usr/bin/env bash
# trumo against Debian's an anagram generator on the project's default list
# (data/word.lst): trumo -f LIST LETTERS and an -d LIST LETTERS, each into a
# pipe. First checks that both give the same sets of words (an also prints
# the single words that use all the letters, which trumo gives with the
# word count 1; an may order the words of a line otherwise). Prints a
# Markdown table; LETTERS (default documentation) and ROUNDS (default 20)
# change the run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine /usr/games/an:an
letters=${LETTERS:-documentation}
rounds=${ROUNDS:-20}
an=/usr/games/an

# Only trumo is built, so a half-finished other program does not stop the bench.
cmake -S "$bench_root" -B "$bench_root/build-bench" -DCMAKE_BUILD_TYPE=Release -DWORDGAMES_TESTS=OFF >/dev/null
cmake --build "$bench_root/build-bench" -j"$(nproc)" --target trumo >/dev/null
trumo=$bench_root/build-bench/trumo
list=$bench_root/data/word.lst

# The same sets: each line's words in order, then the lines in order.
normalise() { python3 -c '
import sys
for line in sys.stdin:
    print(" ".join(sorted(line.split())))' | LC_ALL=C sort; }
{ "$trumo" -f "$list" "$letters"; "$trumo" -f "$list" "$letters" 1; } | normalise > "$bench_data/trumo_sets.txt"
"$an" -d "$list" "$letters" | normalise > "$bench_data/an_sets.txt"
if ! cmp -s "$bench_data/trumo_sets.txt" "$bench_data/an_sets.txt"; then
  echo "trumo and an disagree on $letters:" >&2
  diff "$bench_data/trumo_sets.txt" "$bench_data/an_sets.txt" | head -20 >&2
  exit 1
fi
sets=$(wc -l < "$bench_data/an_sets.txt")

hyperfine -N -w 2 -r "$rounds" --export-json "$bench_data/trumo_bench.json" \
  -n "trumo -f LIST $letters" "sh -c '$trumo -f $list $letters | cat >/dev/null'" \
  -n "an -d LIST $letters" "sh -c '$an -d $list $letters | cat >/dev/null'" >/dev/null

python3 - "$bench_data/trumo_bench.json" "$sets" "$(nproc)" "$rounds" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
sets, cores, rounds = sys.argv[2], sys.argv[3], sys.argv[4]
print(f"{sets} sets, the same from both; {rounds} runs each after 2 warm-ups, {cores} cores, output into a pipe:\n")
print("| command | median ms | min ms | max ms | median / an's |")
print("|---|---|---|---|---|")
an = statistics.median(results[1]["times"])
for r in results:
    t = r["times"]
    print(f"| {r['command']} | {statistics.median(t)*1000:.1f} | {min(t)*1000:.1f} | {max(t)*1000:.1f} | {statistics.median(t)/an:.2f} |")
PY
