#!/usr/bin/env bash
# Checks the name of every test that ctest finds in a build folder: ASCII,
# as the tools that read ctest's reports take it; at most 100 characters,
# so that a result line reads at a terminal; and beginning with a folder of
# the source tree and a full stop, so that ctest -R '^pexa\.' runs pexa's.
#   check_test_names.sh CTEST BUILD_DIR SOURCE_DIR
# A listing that ctest cannot give, or one without this check in it, fails.
set -u
ctest_command=$1
build_dir=$2
source_dir=$3
. "$(dirname "$0")/install/common.sh"

if ! listing=$("$ctest_command" --test-dir "$build_dir" -N 2>&1); then
  printf '%s\n' "$listing" | tail -5
  echo "FAIL: ctest -N in $build_dir failed"
  exit 1
fi
names=$(printf '%s\n' "$listing" | sed -n 's/^ *Test *#[0-9]*: //p')
printf '%s\n' "$names" | grep -qx 'tests\.names_are_ascii_and_short' ||
  fail "the listing of $build_dir does not hold this check"

# report WHAT LINES: one failure for each of LINES, if any.
report() {
  local line
  while IFS= read -r line; do
    [ -z "$line" ] || fail "$1: $line"
  done <<< "$2"
}
report "not ASCII" "$(printf '%s\n' "$names" | grep '[^ -~]' | cat -v)"
report "longer than 100 characters" "$(printf '%s\n' "$names" | awk 'length > 100 { print length ": " $0 }')"
for folder in $(printf '%s\n' "$names" | sed -n 's/^\([A-Za-z0-9_-]*\)\..*/\1/p' | sort -u); do
  [ -d "$source_dir/$folder" ] || fail "no folder $folder in the tree, as tests are named"
done
report "not named by a folder" "$(printf '%s\n' "$names" | grep -v '^[A-Za-z0-9_-][A-Za-z0-9_-]*\.')"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "$(printf '%s\n' "$names" | grep -c .) names, each ASCII, short and by folder"
