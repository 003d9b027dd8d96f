#!/usr/bin/env bash
# Checks that each program's synopsis names every option it has: in its
# usage text (the fixture its tests compare -? with), the synopsis lists
# the letter of every option line below it and no other, and the manual
# page's synopsis, as man renders it, is the usage text's synopsis (the
# page sets the values' names in lower case).
#   check_synopses.sh SOURCE_DIR PROGRAM...
# Ends with 77 (skipped) only when there is no man program at all.
set -u
source_dir=$1
shift
. "$(dirname "$0")/install/common.sh"

if ! command -v man >/dev/null 2>&1; then
  echo "man is not installed; the pages cannot be rendered"
  exit 77
fi

# letters: the characters of the input, sorted, one of each.
letters() { fold -w1 | sort -u | tr -d '\n'; }

for program in "$@"; do
  usage=$source_dir/$program/tests/fixtures/usage.txt
  synopsis=$(grep -m1 "^$program " "$usage")
  if [ -z "$synopsis" ]; then
    fail "$program: no synopsis in $usage"
    continue
  fi
  # [-abc] and [-f list] name options; [-?[x|w]] names ? alone.
  named=$(printf '%s\n' "$synopsis" | grep -o '\[-[^] []*' | cut -c3- | letters)
  described=$(grep -o '^-[^ ]' "$usage" | cut -c2 | letters)
  [ "$named" = "$described" ] ||
    fail "$program: the synopsis names the options \"$named\", the usage text describes \"$described\""

  page=$(MANWIDTH=200 man -l "$source_dir/man/$program.1" 2>&1 | sed -n '/^SYNOPSIS/{n;p;q;}' | sed 's/^ *//')
  [ "$page" = "$(printf '%s\n' "$synopsis" | sed 's/[A-Z][A-Z][A-Z]*/\L&/g')" ] ||
    fail "$program: the manual page's synopsis is \"$page\", the usage text's \"$synopsis\""
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the synopses of $* name every option, as their pages do"
