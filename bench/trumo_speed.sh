#!/usr/bin/env bash
# trumo's own speed on the default list (data/word.lst): the sets of three
# words' letters, each run writing into a pipe. Prints a Markdown table of
# hyperfine's median, minimum and maximum per word and the number of sets.
#   TRUMO=path       time this binary instead of building one
#   BASE=path        also time this binary (say, an earlier build) beside it
#   ROUNDS=n         runs per command after 2 warm-ups (default 20)
#   WORDS="a b ..."  other letters sets
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine
rounds=${ROUNDS:-20}
read -r -a words <<<"${WORDS:-documentation parliamentary interstellar}"

trumo_under_test
list=$word_list
programs=("$TRUMO")
[ -n "${BASE:-}" ] && programs+=("$BASE")

args=()
for w in "${words[@]}"; do
  for p in "${programs[@]}"; do
    args+=(-n "$p $w" "sh -c '$p -f $list $w | cat >/dev/null'")
  done
done
json=$bench_data/trumo_speed.json
hyperfine -N -w 2 -r "$rounds" --export-json "$json" "${args[@]}" >/dev/null

sets=()
for w in "${words[@]}"; do sets+=("$("$TRUMO" -f "$list" "$w" | wc -l)"); done

python3 - "$json" "$(nproc)" "$rounds" "${#programs[@]}" "${sets[@]}" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
cores, rounds, per_word, sets = sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]
print(f"{rounds} runs each after 2 warm-ups, {cores} cores, output into a pipe:\n")
print("| command | sets | median ms | min ms | max ms |")
print("|---|---|---|---|---|")
for i, r in enumerate(results):
    t = r["times"]
    print(f"| {r['command']} | {sets[i // per_word]} | {statistics.median(t)*1000:.1f} "
          f"| {min(t)*1000:.1f} | {max(t)*1000:.1f} |")
PY
