#!/usr/bin/env bash
# pexa against GNU grep -xE, wc -l and tre-agrep on a list of about 90 MB,
# and against grep -ix on a UTF-8 list of about 20 MB.
# Output goes into a pipe: grep skips its work when it writes to /dev/null.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine tre-agrep:tre-agrep
build_programs
list=$(big_list)
runs=${RUNS:-5}

compare() {  # name, pexa arguments, the other command[, runs[, pexa's list]]
  local name=$1 pexa_args=$2 other=$3 n=${4:-$runs} pexa_list=${5:-$list}
  local json=$bench_data/$(echo "$name" | tr -c 'A-Za-z0-9\n' _).json
  hyperfine -N --runs "$n" --warmup "$((n > 1 ? 1 : 0))" --export-json "$json" \
    -n pexa "sh -c \"$bin/pexa -f $pexa_list $pexa_args | cat >/dev/null\"" \
    -n other "sh -c \"$other | cat >/dev/null\"" >/dev/null
  python3 - "$json" "$name" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f'| {sys.argv[2]:<34} | {r["pexa"]*1000:8.1f} | {r["other"]*1000:8.1f} | {r["pexa"]/r["other"]:5.3g} |')
PY
}

echo "| pattern (pexa / other) | pexa ms | other ms | ratio |"
echo "|---|---|---|---|"
compare "pre*in*end" "'pre*in*end'" "grep -xE 'pre.*in.*end' $list"
compare "w..d..s" "'w..d..s'" "grep -xE 'w..d..s' $list"
compare "*ing" "'*ing'" "grep -xE '.*ing' $list"
compare "[a-e]*[st]" "'[a-e]*[st]'" "grep -xE '[a-e].*[st]' $list"
compare "??t??" "'??t??'" "grep -xE '..t..' $list"
compare "*[!aeiou]x4*" "'*[!aeiou][!aeiou][!aeiou][!aeiou]*'" "grep -xE '.*[^aeiou][^aeiou][^aeiou][^aeiou].*' $list"
# grep's back-references take minutes on this list: one run.
compare "*112233* vs back-references" "'*112233*'" "grep -xE '.*(.)\\1(.)\\2(.)\\3.*' $list" 1
compare "7 vs wc -l" "7" "wc -l $list"
compare "7 vs wc -l, every word capitalised" "7" "wc -l $(capitalised_list)" "$runs" "$(capitalised_list)"
compare "7 vs wc -l, CR LF line ends" "7" "wc -l $(crlf_list)" "$runs" "$(crlf_list)"
compare "-1 bear vs tre-agrep -1 (substitutions)" "-1 bear" "tre-agrep -1 -D 99 -I 99 '^bear\$' $list" 3

# A UTF-8 list: Debian's French list five times over, against grep -ix in
# a UTF-8 locale; pexa's '?' and '*' stand for letters, grep's '.' for any
# character, which on these lists finds almost the same words.
french=$(french_list)
echo
echo "| UTF-8 pattern (pexa / grep -ix, C.UTF-8) | pexa ms | grep ms | ratio |"
echo "|---|---|---|---|"
for pair in "f?te|f.te" "pr*ion|pr.*ion" "*é*r|.*é.*r" "??t??|..t.."; do
  compare "${pair%%|*}" "'${pair%%|*}'" "LC_ALL=C.UTF-8 grep -ix '${pair#*|}' $french" "$runs" "$french"
done

# Memory: the peak resident size of a run over the whole list.
peak() { /usr/bin/time -f %M "$bin/pexa" -f "$list" "$@" 2>&1 >/dev/null | tail -1; }
echo
echo "| peak resident size (pexa, whole list) | KB |"
echo "|---|---|"
for p in 7 'w..d..s' '*ing' ';/retinas'; do echo "| $p | $(peak "$p") |"; done
echo "| -s 1-20 (every word held but the shortest) | $(peak -s 1-20) |"
