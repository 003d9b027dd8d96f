#!/usr/bin/env bash
# pexa beside GNU grep on lists of other alphabets, about 90 MB each, and
# beside wc -l and grep on the 91 MB English list.
#   bench/alphabets.sh [-b BUILD] [LIST...]
#   -b BUILD  time the pexa in BUILD (a build folder) instead of building
#             the tree into build-bench/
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

bin=
while getopts b: option; do
  case $option in
    b) bin=$(cd "$OPTARG" && pwd) ;;
    *) echo "usage: $0 [-b BUILD] [LIST...]" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ -n "$bin" ] || build_programs
[ -x "$bin/pexa" ] || { echo "$0: no pexa in $bin" >&2 && exit 2; }
all_lists=(bulgarian ukrainian russian greek hebrew korean hindi mixed english)
[ $# -gt 0 ] || set -- "${all_lists[@]}"
for name in "$@"; do
  [[ " ${all_lists[*]} " == *" $name "* ]] || { echo "$0: no list $name (${all_lists[*]})" >&2 && exit 2; }
done
runs=${RUNS:-5}
status=0
results=$(mktemp) json=$(mktemp)
trap 'rm -f "$results" "$json"' EXIT

# source_file PACKAGE REGEX: the file of the installed PACKAGE whose path
# matches REGEX.
source_file() {
  need_packages "$1"
  dpkg -L "$1" | grep -m1 -E "$2" || { echo "$0: no file matching $2 in $1" >&2 && exit 1; }
}
greek_source() {  # the Greek dictionary is in ISO-8859-7
  local utf8=$bench_data/el_GR.utf8.dic
  [ -s "$utf8" ] || iconv -f ISO-8859-7 -t UTF-8 "$(source_file hunspell-el '/el_GR\.dic$')" > "$utf8"
  echo "$utf8"
}
words() { echo "words:$(source_file "$1" "^/usr/share/dict/$2\$")"; }
stems() { echo "stems:$(source_file "$1" "^/usr/share/hunspell/$2\.dic\$")"; }

# alphabet_list NAME: makes the list NAME once and prints its path.
alphabet_list() {
  local list=$bench_data/alphabet_$1.lst
  if [ ! -s "$list" ] || [ ! -s "$list.letters" ]; then
    local sources
    case $1 in
      bulgarian) sources=("$(words wbulgarian bulgarian)") ;;
      ukrainian) sources=("$(words wukrainian ukrainian)") ;;
      russian) sources=("$(stems hunspell-ru ru_RU)") ;;
      greek) sources=("stems:$(greek_source)") ;;
      hebrew) sources=("$(stems hunspell-he he_IL)") ;;
      korean) sources=("$(stems hunspell-ko ko)") ;;
      hindi) sources=("$(stems hunspell-hi hi_IN)") ;;
      mixed)
        sources=(--shuffle 19 "$(words wfrench french)" "$(words wngerman ngerman)"
          "$(words wbulgarian bulgarian)" "stems:$(greek_source)" "$(words wamerican american-english)")
        ;;
    esac
    python3 "$bench_root/bench/alphabet_list.py" "$list" "${sources[@]}"
  fi
  echo "$list"
}

# time_pair PEXA_COMMAND PEER_COMMAND: prints the median times in ms
# of the two commands, each writing into a pipe, and their ratio.
time_pair() {
  hyperfine -N --runs "$runs" --warmup 1 --export-json "$json" \
    -n pexa "sh -c \"$1 | cat >/dev/null\"" -n peer "sh -c \"$2 | cat >/dev/null\"" >/dev/null 2>&1 ||
    { echo "$0: hyperfine failed on: $1 / $2" >&2 && return 1; }  # its warnings of outliers aside
  python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x["median"] * 1000 for x in json.load(open(sys.argv[1]))["results"]}
print(f'{r["pexa"]:.1f} {r["peer"]:.1f} {r["pexa"] / r["peer"]:#.3g}')
PY
}

# lines_of COMMAND: the number of lines it prints (none found is no failure).
lines_of() { { sh -c "$1" || [ $? -eq 1 ]; } | wc -l; }

# row LIST KIND LABEL PEXA_COMMAND PEER_COMMAND [CHECK]: one line of the
# table; CHECK "count" compares the numbers of lines printed. KIND goes
# into the summary: "positional", "length" or "other".
row() {
  local list=$1 kind=$2 label=$3 pexa=$4 peer=$5 check=${6:-count} lines=- mark=
  if [ "$check" = count ]; then
    local ours theirs
    ours=$(lines_of "$pexa") theirs=$(lines_of "$peer")
    lines=$ours
    if [ "$ours" != "$theirs" ]; then
      mark=" **lines differ: pexa $ours, peer $theirs**"
      echo "$list $label: pexa prints $ours lines, the peer $theirs" >&2
      status=1
    fi
  fi
  local times pexa_ms peer_ms ratio
  times=$(time_pair "$pexa" "$peer")
  read -r pexa_ms peer_ms ratio <<< "$times"
  echo "| $label | $lines | $pexa_ms | $peer_ms | $ratio$mark |"
  printf '%s\t%s\t%s\t%s\n' "$list" "$kind" "$label" "$ratio" >> "$results"
}

header() {
  echo
  echo "### $1"
  echo
  echo "| pattern (pexa / $2) | lines | pexa ms | $3 ms | ratio |"
  echo "|---|---|---|---|---|"
}

alphabet_rows() {  # NAME
  local list first last ending
  list=$(alphabet_list "$1")
  IFS=$'\t' read -r first last ending < "$list.letters"
  header "$1: $(wc -l < "$list") lines, $(($(stat -c %s "$list") / 1000000)) MB" "grep -ix, C.UTF-8" grep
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

# The summary: per list, the geometric mean and the worst of the
# positional patterns' ratios, and the ratio of the length row.
if grep -q positional "$results"; then
  echo
  echo "| list | positional patterns, geometric mean of pexa / grep | worst pattern | \`pexa 5\` / grep |"
  echo "|---|---|---|---|"
  awk -F'\t' '
    $2 == "positional" {
      if (!($1 in n)) order[++lists] = $1
      n[$1]++; logs[$1] += log($4)
      if ($4 > worst[$1]) { worst[$1] = $4; label[$1] = $3 }
    }
    $2 == "length" { length_ratio[$1] = $4 }
    END {
      for (i = 1; i <= lists; i++) {
        l = order[i]; split(label[l], parts, " / ")
        printf "| %s | %#.3g | %#.3g (%s) | %s |\n", l, exp(logs[l] / n[l]), worst[l], parts[1], length_ratio[l]
      }
    }' "$results"
fi
exit "$status"
