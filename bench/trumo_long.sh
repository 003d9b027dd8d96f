#!/usr/bin/env bash
# trumo where users wait: long phrases with millions of sets, and searches
# full of dead ends that end with none, on the default list (data/word.lst),
# each run writing into a pipe. Beside each row, the same bytes passed
# through a pipe (`cat out | cat >/dev/null`), the ratio to it, the goal
# set for the row, and the peak resident size. Prints a Markdown table.
#   TRUMO=path   time this binary instead of building one
#   BASE=path    also time this binary (an earlier build), one run a row,
#                given at most BASE_LIMIT seconds (default 300)
#   ROUNDS=n     runs per command after a warm-up (default 5)
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine /usr/bin/time:time
rounds=${ROUNDS:-5}

trumo_under_test
list=$word_list

# Arguments, then the goal in seconds: twice the pipe's time for the rows
# with sets, a fixed bound for those without.
rows=(
  "internationalization|pipe"
  "parliamentarians|pipe"
  "conversationalist|pipe"
  "7+ thequickbrownfoxjumpsoverthelazydogzqjx|1"
  "7+ abcdefghijklmnopqrstuvwxyzeeaaiioonrstlzqjx|5"
  "8+ abcdefghijklmnopqrstuvwxyzeeaaiioonrstlzqjx|5"
)

median() { python3 -c 'import json,statistics,sys; print(statistics.median(json.load(open(sys.argv[1]))["results"][0]["times"]))' "$1"; }
timed() { # name command -> median seconds
  local json=$bench_data/trumo_long_$1.json
  hyperfine -N -w 1 -r "$rounds" --export-json "$json" -n "$1" "$2" >/dev/null
  median "$json"
}

echo "$rounds runs each after a warm-up, $(nproc) cores (load $(cut -d' ' -f1-3 /proc/loadavg)), output into a pipe:"
echo
header="| arguments | sets | MB | trumo s | pipe s | trumo / pipe | goal s | peak MB |"
rule="|---|---|---|---|---|---|---|---|"
[ -n "${BASE:-}" ] && header+=" before s |" && rule+="---|"
echo "$header"
echo "$rule"
i=0
for row in "${rows[@]}"; do
  args=${row%|*}
  goal=${row#*|}
  out=$bench_data/trumo_long_$i.out
  # shellcheck disable=SC2086 # the arguments are words
  peak=$( { /usr/bin/time -f %M "$TRUMO" -f "$list" $args >"$out"; } 2>&1 | tail -1)
  sets=$(wc -l <"$out")
  bytes=$(stat -c %s "$out")
  t=$(timed "trumo$i" "sh -c '$TRUMO -f $list $args | cat >/dev/null'")
  p=$(timed "pipe$i" "sh -c 'cat $out | cat >/dev/null'")
  [ "$goal" = pipe ] && goal=$(python3 -c "print(f'{2 * $p:.2f}')")
  ratio=$(python3 -c "print(f'{$t / $p:.1f}' if $sets else '-')")
  line=$(python3 -c "print(f'| \`$args\` | {$sets:,} | {$bytes / 1e6:.0f} | {$t:.2f} | {$p:.2f} | $ratio | $goal | {$peak / 1024:.1f} |')")
  if [ -n "${BASE:-}" ]; then
    start=$(date +%s.%N)
    # shellcheck disable=SC2086
    if timeout "${BASE_LIMIT:-300}" sh -c "$BASE -f $list $args | cat >/dev/null"; then
      line+=" $(python3 -c "print(f'{$(date +%s.%N) - $start:.2f}')") |"
    else
      line+=" over ${BASE_LIMIT:-300} |"
    fi
  fi
  echo "$line"
  rm -f "$out"
  i=$((i + 1))
done
