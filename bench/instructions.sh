#!/usr/bin/env bash
# The guard of the scan's speed: pexa's instructions a byte, counted by
# callgrind, on a few MB of each list of alphabets.sh (lines taken evenly
# from all of it) and of the 91 MB list (its words once, 4.5 MB, plain,
# capitalised and CR LF) and of the French list, against the figures
# recorded in bench/instructions.tsv.
# Ends with status 1 when a row costs more than its figure allows (3% more
# by default). Instruction counts do not vary with the machine's load, as
# times do; they vary with the compiler, so the figures are this machine's.
#   bench/instructions.sh [-b BUILD] [-r] [-t PERCENT] [LIST...]
#   -b BUILD    count the pexa in BUILD (a build folder) instead of building
#               the tree into build-bench/
#   -r          record: write the figures of the rows counted into the tree
#   -t PERCENT  the growth a row may show (default 3)
#   LIST        some of: bulgarian ukrainian russian greek hebrew korean
#               hindi mixed english french (default: all of them)
# A row's figure is the instructions of a run on the list less those of
# the same run on an empty list, by the list's bytes. Output goes to
# /dev/null; pexa writes there as into a pipe.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages valgrind:valgrind

bin= record= allowed=3
while getopts b:rt: option; do
  case $option in
    b) bin=$(cd "$OPTARG" && pwd) ;;
    r) record=1 ;;
    t) allowed=$OPTARG ;;
    *) echo "usage: $0 [-b BUILD] [-r] [-t PERCENT] [LIST...]" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ -n "$bin" ] || build_programs
[ -x "$bin/pexa" ] || { echo "$0: no pexa in $bin" >&2 && exit 2; }
all_lists=(bulgarian ukrainian russian greek hebrew korean hindi mixed english french)
[ $# -gt 0 ] || set -- "${all_lists[@]}"
for name in "$@"; do
  [[ " ${all_lists[*]} " == *" $name "* ]] || { echo "$0: no list $name (${all_lists[*]})" >&2 && exit 2; }
done

# sample_of LIST NAME: about 5 MB of the lines of LIST, one in so many
# taken evenly from all of it, made once. The lists are sorted: their first
# 5 MB would hold the words of their first letters alone, and a row by a
# later first letter would count no line that begins with it.
sample_of() {
  local out=$bench_data/sample_$(basename "$1")
  if [ ! -s "$out" ]; then
    local every=$(( ($(stat -c %s "$1") + 4999999) / 5000000 ))
    awk -v every="$every" 'NR % every == 1' "$1" > "$out"
  fi
  echo "$out"
}

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
# row NAME LIST ARGUMENTS: a row of the table; ARGUMENTS as a shell would
# split them.
row() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$rows"; }
for name in "$@"; do
  case $name in
    english)
      big_list > /dev/null  # makes insane.lst
      insane=$bench_data/insane.lst
      for pattern in 7 w..d..s '??t??' "'[a-e]*[st]'" "'*ing'" "'pre*in*end'" \
        "'*[!aeiou][!aeiou][!aeiou][!aeiou]*'" "'*112233*'" '-1 bear' "';/retinas'" '-s 1-20'; do
        row english "$insane" "$pattern"
      done
      [ -s "$bench_data/insane_capitalised.lst" ] || sed 's/./\u&/' "$insane" > "$bench_data/insane_capitalised.lst"
      [ -s "$bench_data/insane_crlf.lst" ] || sed 's/$/\r/' "$insane" > "$bench_data/insane_crlf.lst"
      row english-capitalised "$bench_data/insane_capitalised.lst" 7
      row english-crlf "$bench_data/insane_crlf.lst" 7
      ;;
    french)
      list=$(sample_of "$(french_list)" french)
      row french "$list" "'??t??'"
      row french "$list" "'f?te'"
      ;;
    *)
      list=$(alphabet_list "$name")
      IFS=$'\t' read -r first last ending < "$list.letters"
      list=$(sample_of "$list" "$name")
      for pattern in "$first??$last" "*$ending" "$first*$ending" '?????' 5; do row "$name" "$list" "'$pattern'"; done
      ;;
  esac
done

python3 "$bench_root/bench/instructions.py" "$bin/pexa" "$rows" "$bench_root/bench/instructions.tsv" \
  "$allowed" "$jobs" ${record:+--record}
