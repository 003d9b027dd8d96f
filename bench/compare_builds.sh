#!/usr/bin/env bash
# Two builds of the programs side by side, row by row: pexa on the 91 MB
# list (plain, capitalised, CR LF) and on the French list, trumo on the
# default list, zubo on a million lines. Each command writes into a pipe.
# Prints a Markdown table of hyperfine's medians and their ratio.
#   bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD
#   RUNS=n   runs per command after 2 warm-ups (default 10)
# The zubo row needs the million-line list zubo_bench.sh makes.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine
[ $# -eq 2 ] || { echo "usage: $0 BEFORE_BUILD AFTER_BUILD" >&2; exit 2; }
before=$(cd "$1" && pwd) after=$(cd "$2" && pwd) runs=${RUNS:-10}
need_plain_path "$before" BEFORE_BUILD
need_plain_path "$after" AFTER_BUILD
list=$(big_list)

row() {  # name, program, arguments
  local name=$1 program=$2 json=$bench_data/compare.json
  shift 2
  hyperfine -N -w 2 -r "$runs" --export-json "$json" \
    "sh -c \"$before/$program $* | cat >/dev/null\"" "sh -c \"$after/$program $* | cat >/dev/null\"" >/dev/null 2>&1  # its warnings of outliers aside; a failure still ends the script
  python3 - "$json" "$name" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
a, b = r[0]["median"] * 1000, r[1]["median"] * 1000
print(f"| {sys.argv[2]} | {a:.1f} | {b:.1f} | {b / a:.2f} |")
PY
}

echo "| row | before ms | after ms | after/before |"
echo "|---|---|---|---|"
row "pexa pre*in*end" pexa -f "$list" "'pre*in*end'"
row "pexa w..d..s" pexa -f "$list" "'w..d..s'"
row "pexa *ing" pexa -f "$list" "'*ing'"
row "pexa [a-e]*[st]" pexa -f "$list" "'[a-e]*[st]'"
row "pexa *[!aeiou]x4*" pexa -f "$list" "'*[!aeiou][!aeiou][!aeiou][!aeiou]*'"
row "pexa *112233*" pexa -f "$list" "'*112233*'"
row "pexa ??t??" pexa -f "$list" "'??t??'"
row "pexa 7" pexa -f "$list" 7
row "pexa 7, capitalised" pexa -f "$(capitalised_list)" 7
row "pexa 7, CR LF" pexa -f "$(crlf_list)" 7
row "pexa f?te, French x5" pexa -f "$(french_list)" "'f?te'"
row "pexa ??t??, French x5" pexa -f "$(french_list)" "'??t??'"
row "pexa ;/retinas" pexa -f "$list" "';/retinas'"
row "pexa -1 bear" pexa -f "$list" -1 bear
row "pexa -s 1-20" pexa -f "$list" -s 1-20
row "trumo documentation" trumo -f "$word_list" documentation
row "trumo parliamentary" trumo -f "$word_list" parliamentary
row "trumo interstellar" trumo -f "$word_list" interstellar
if [ -s "$bench_data/zubo_million.lst" ]; then
  row "zubo, a million lines" zubo -c -w 80 -h 24 "$bench_data/zubo_million.lst"
fi
