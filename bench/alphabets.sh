#!/usr/bin/env bash
# pexa beside GNU grep on lists of other alphabets, about 90 MB each, and
# beside wc -l and grep on the 91 MB English list.
#   bench/alphabets.sh [-b BUILD] [-B BEFORE] [LIST...]
#   -b BUILD  time the pexa in BUILD (a build folder) instead of building
#             the tree into build-bench/
#   -B BEFORE time the pexa in BEFORE on every row too, beside the other
#             two, and give the ratio of the first pexa to it
#   LIST      some of: bulgarian ukrainian russian greek hebrew korean hindi
#             mixed english (default: all of them)
#   RUNS=n    runs per command after a warm-up (default 5)
# Each list holds the alphabetic words of a Debian package (see
# alphabet_list.py), made once into $BENCH_DATA. Per list, four positional
# patterns of pexa (first letter ?? last letter, *ending, first *ending,
# five blanks) against LC_ALL=C.UTF-8 grep -ix, and pexa 5 against
# grep -Ex '.{5}'; the letters are the list's most frequent ones. Both
# sides of a row must print the same number of lines: a row where they do
# not is marked and the script ends with status 1. Output goes into a pipe.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages hyperfine:hyperfine

bin= before=
while getopts b:B: option; do
  case $option in
    b) bin=$(cd "$OPTARG" && pwd) ;;
    B) before=$(cd "$OPTARG" && pwd) ;;
    *) echo "usage: $0 [-b BUILD] [-B BEFORE] [LIST...]" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ -n "$bin" ] || build_programs
for build in "$bin" ${before:+"$before"}; do
  [ -x "$build/pexa" ] || { echo "$0: no pexa in $build" >&2 && exit 2; }
  need_plain_path "$build" "a build"
done
all_lists=(bulgarian ukrainian russian greek hebrew korean hindi mixed english)
[ $# -gt 0 ] || set -- "${all_lists[@]}"
for name in "$@"; do
  [[ " ${all_lists[*]} " == *" $name "* ]] || { echo "$0: no list $name (${all_lists[*]})" >&2 && exit 2; }
done
runs=${RUNS:-5}
status=0
results=$(mktemp) json=$(mktemp)
trap 'rm -f "$results" "$json"' EXIT

# time_row PEXA_COMMAND PEER_COMMAND [BEFORE_COMMAND]: prints the median
# times in ms of the commands, each writing into a pipe, and pexa's ratio
# to the peer (and then to the pexa before, if given).
time_row() {
  local named=(-n pexa "sh -c \"$1 | cat >/dev/null\"" -n peer "sh -c \"$2 | cat >/dev/null\"")
  [ $# -lt 3 ] || named+=(-n before "sh -c \"$3 | cat >/dev/null\"")
  hyperfine -N --runs "$runs" --warmup 1 --export-json "$json" "${named[@]}" >/dev/null 2>&1 ||
    { echo "$0: hyperfine failed on: $*" >&2 && return 1; }  # its warnings of outliers aside
  python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
row = [f'{r["pexa"]:.1f}', f'{r["peer"]:.1f}', f'{r["pexa"] / r["peer"]:#.3g}']
if "before" in r:
    row += [f'{r["before"]:.1f}', f'{r["pexa"] / r["before"]:#.3g}']
print(*row)
PY
}

# lines_of COMMAND: the number of lines it prints (none found is no failure).
lines_of() { { sh -c "$1" || [ $? -eq 1 ]; } | wc -l; }

# row LIST KIND LABEL PEXA_COMMAND PEER_COMMAND [CHECK]: one line of the
# table; CHECK "count" compares the numbers of lines printed. KIND goes
# into the summary: "positional", "length" or "other".
row() {
  local list=$1 kind=$2 label=$3 pexa=$4 peer=$5 check=${6:-count} lines=- mark= commands
  commands=("$pexa" "$peer")
  [ -z "$before" ] || commands+=("$before${pexa#"$bin"}")
  if [ "$check" = count ]; then
    local counts=() command
    for command in "${commands[@]}"; do counts+=("$(lines_of "$command")"); done
    lines=${counts[0]}
    if [ "$(printf '%s\n' "${counts[@]}" | sort -u | wc -l)" -ne 1 ]; then
      mark=" **lines differ: ${counts[*]} (pexa, peer${before:+, before})**"
      echo "$list $label: lines differ: ${counts[*]} (pexa, peer${before:+, before})" >&2
      status=1
    fi
  fi
  local times pexa_ms peer_ms ratio before_ms=- before_ratio=-
  times=$(time_row "${commands[@]}")
  read -r pexa_ms peer_ms ratio before_ms before_ratio <<< "$times"
  echo "| $label | $lines | $pexa_ms | $peer_ms | $ratio${before:+ | $before_ms | $before_ratio}$mark |"
  printf '%s\t%s\t%s\t%s\t%s\n' "$list" "$kind" "$label" "$ratio" "$before_ratio" >> "$results"
}

header() {
  echo
  echo "### $1"
  echo
  echo "| pattern (pexa / $2) | lines | pexa ms | $3 ms | ratio${before:+ | before ms | pexa / before} |"
  echo "|---|---|---|---|---|${before:+---|---|}"
}

alphabet_rows() {  # NAME
  local list first last ending
  list=$(alphabet_list "$1")
  IFS=$'\t' read -r first last ending < "$list.letters"
  header "$1: $(wc -l < "$list") lines, $(($(stat -L -c %s "$list") / 1000000)) MB" "grep -ix, C.UTF-8" grep
  local grep="LC_ALL=C.UTF-8 grep" pexa="$bin/pexa -f $list"
  row "$1" positional "\`$first??$last\` / \`$first..$last\`" "$pexa '$first??$last'" "$grep -ix '$first..$last' $list"
  row "$1" positional "\`*$ending\` / \`.*$ending\`" "$pexa '*$ending'" "$grep -ix '.*$ending' $list"
  row "$1" positional "\`$first*$ending\` / \`$first.*$ending\`" "$pexa '$first*$ending'" "$grep -ix '$first.*$ending' $list"
  row "$1" positional "\`?????\` / \`.....\`" "$pexa '?????'" "$grep -ix '.....' $list"
  row "$1" length "\`5\` / \`grep -Ex '.{5}'\`" "$pexa 5" "$grep -Ex '.{5}' $list"
}

english_rows() {
  local list capitalised crlf
  list=$(big_list) capitalised=$(capitalised_list) crlf=$(crlf_list)
  header "english: the 91 MB list" "other" other
  row english other "\`7\` / \`wc -l\`" "$bin/pexa -f $list 7" "wc -l $list" none
  row english other "\`7\` / \`wc -l\`, capitalised" "$bin/pexa -f $capitalised 7" "wc -l $capitalised" none
  row english other "\`7\` / \`wc -l\`, CR LF" "$bin/pexa -f $crlf 7" "wc -l $crlf" none
  row english other "\`w..d..s\` / \`grep -xE 'w..d..s'\`" "$bin/pexa -f $list 'w..d..s'" "grep -xE 'w..d..s' $list"
}

for name in "$@"; do
  if [ "$name" = english ]; then english_rows; else alphabet_rows "$name"; fi
done

# summary FIELD: per list, the geometric mean and the highest of the
# ratios in FIELD of the results: 4, to the peer, over the positional rows,
# followed by the length row's ratio; 5, to the pexa before, over all rows.
summary() {
  awk -F'\t' -v f="$1" '
    f == 5 || $2 == "positional" {
      if (!($1 in n)) order[++lists] = $1
      n[$1]++; logs[$1] += log($f)
      if ($f > worst[$1]) { worst[$1] = $f; label[$1] = $3 }
    }
    $2 == "length" { length_ratio[$1] = $4 }
    END {
      for (i = 1; i <= lists; i++) {
        l = order[i]; split(label[l], parts, " / ")
        printf "| %s | %#.3g | %#.3g (%s) |", l, exp(logs[l] / n[l]), worst[l], f == 4 ? parts[1] : label[l]
        print f == 4 ? " " length_ratio[l] " |" : ""
      }
    }' "$results"
}

if grep -q positional "$results"; then
  echo
  echo "| list | positional patterns, geometric mean of pexa / grep | worst pattern | \`pexa 5\` / grep |"
  echo "|---|---|---|---|"
  summary 4
fi
if [ -n "$before" ]; then
  echo
  echo "| list | pexa / before, geometric mean of the rows | the highest row |"
  echo "|---|---|---|"
  summary 5
fi
exit "$status"
