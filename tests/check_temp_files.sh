#!/usr/bin/env bash
# Runs test programs whole with TMPDIR set to a fresh folder and checks that
# they made their temporary files there and left nothing behind, also when
# their cases fail: FAILING runs once more with an empty folder as the
# folder of the programs it starts, so that its cases fail.
#   check_temp_files.sh FAILING PROGRAM...
# What the programs' cases find is checked by their own runs, not here.
set -u
failing=$1
shift
. "$(dirname "$0")/install/common.sh"

make_scratch
mkdir "$scratch/no-programs" || exit 1
long_ago=$(date -d '2000-01-01 00:00:00' +%s)

# run_in_fresh_tmpdir NAME COMMAND...: runs COMMAND with TMPDIR a new empty
# folder whose time of change is set long ago, then checks that something
# was made in it (its time changed) and that nothing is left; leaves the
# command's status in $status.
run_in_fresh_tmpdir() {
  local name=$1
  shift
  local tmp=$scratch/tmp
  status=1
  mkdir "$tmp" && touch -d @"$long_ago" "$tmp" || { fail "$name: cannot make $tmp"; return; }
  TMPDIR=$tmp "$@" > "$scratch/log" 2>&1
  status=$?
  if [ "$(stat -c %Y "$tmp")" = "$long_ago" ]; then
    fail "$name made nothing under TMPDIR (status $status)"
  fi
  if [ -n "$(ls -A "$tmp")" ]; then
    fail "$name left this under TMPDIR:"
    ls -lA "$tmp"
  fi
  rm -rf "$tmp"
}

for program in "$@"; do
  run_in_fresh_tmpdir "$(basename "$program")" "$program"
done
run_in_fresh_tmpdir "$(basename "$failing") with failing cases" \
  env WORDGAMES_PROGRAM_DIR="$scratch/no-programs" "$failing"
[ "$status" -ne 0 ] || fail "$(basename "$failing") passed without the programs it starts"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every temporary file was made under TMPDIR and removed"
