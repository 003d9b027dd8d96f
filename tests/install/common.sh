# Helpers for the shell-script checks (installation, package, temporary
# files, set-up, test names); sourced, not run.

# The checks and the commands they start read and compare ASCII under the
# C locale, whatever locale the caller exports, one that is not installed
# included: a shell's or man's warning about it is no part of any output.
export LC_ALL=C

failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# make_scratch: sets scratch to a new folder under $TMPDIR (else /tmp),
# removed when the script ends, also when it is interrupted or told to stop.
make_scratch() {
  scratch=$(mktemp -d) || { echo "FAIL: mktemp -d"; exit 1; }
  trap 'rm -rf "$scratch"' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# expect_file PATH: PATH is a regular file (not a link).
expect_file() {
  if [ -L "$1" ] || [ ! -f "$1" ]; then fail "missing file $1"; fi
}

# expect_link PATH TARGET: PATH is a symbolic link whose text is TARGET.
expect_link() {
  if [ ! -L "$1" ]; then
    fail "missing link $1"
  elif [ "$(readlink "$1")" != "$2" ]; then
    fail "$1 points to $(readlink "$1"), not $2"
  fi
}

# expect_same NAME EXPECTED_FILE ACTUAL_FILE
expect_same() {
  if ! cmp -s "$2" "$3"; then
    fail "$1: output differs from what was expected"
    diff "$2" "$3" | head -20
  fi
}

# on_terminal OUT COMMAND...: runs COMMAND with a pseudo-terminal as its
# standard input and its standard output and error in the file OUT, and
# gives COMMAND's status. The programs read the word list from standard
# input unless it is a terminal, so this is how a user at a terminal runs
# them.
on_terminal() {
  local out=$1
  shift
  local command
  printf -v command '%q ' "$@"
  script -qec "$command>$(printf %q "$out") 2>&1" /dev/null </dev/null >/dev/null
}

# The words of data/word.lst that have exactly N letters; every line of
# that list is made of the letters a to z only.
words_of_length() {
  grep -xE "[a-z]{$2}" "$1"
}

# expect_gzip PATH ORIGINAL: PATH is ORIGINAL compressed with gzip -9n:
# the same bytes once expanded, the best compression (byte 8 of the header
# is 2) and no file name or time stamp (flags and time are zero).
expect_gzip() {
  expect_file "$1"
  if ! gzip -dc "$1" 2>/dev/null | cmp -s - "$2"; then
    fail "$1 is not $2 compressed"
  elif [ "$(od -An -tx1 -j3 -N6 "$1" | tr -d ' \n')" != 000000000002 ]; then
    fail "$1 has a name, a time stamp or less than the best compression"
  fi
}

# deb822_field FILE NAME VALUE: the text of the field NAME whose first line
# is VALUE in the machine-readable copyright FILE, one space taken from
# each continuation line and " ." read as an empty line.
deb822_field() {
  awk -v head="$2: $3" '
    in_field && /^[ \t]/ { line = substr($0, 2); print (line == "." ? "" : line); next }
    { in_field = ($0 == head) }' "$1"
}

# check_layout ROOT LIBDIR LINKTARGET PROGRAM...: the installed tree under
# ROOT holds the programs and the list in LIBDIR, links to them in bin/,
# the manual pages, the changelog and the copyright file.
check_layout() {
  local root=$1 libdir=$2 link=$3
  shift 3
  local program doc=$root/share/doc/wordgames
  for program in "$@"; do
    expect_file "$root/$libdir/$program"
    [ -x "$root/$libdir/$program" ] || fail "$root/$libdir/$program is not executable"
    expect_link "$root/bin/$program" "$link/$program"
    expect_gzip "$root/share/man/man1/$program.1.gz" "$source_dir/man/$program.1"
  done
  expect_file "$root/$libdir/word.lst"
  expect_file "$root/$libdir/word.lst.COPYRIGHT"
  cmp -s "$source_dir/data/word.lst" "$root/$libdir/word.lst" ||
    fail "installed word.lst differs from data/word.lst"
  cmp -s "$source_dir/data/word.lst.COPYRIGHT" "$root/$libdir/word.lst.COPYRIGHT" ||
    fail "installed word.lst.COPYRIGHT differs from data/word.lst.COPYRIGHT"
  expect_gzip "$doc/changelog.gz" "$source_dir/cmake/debian-changelog"

  # The copyright file in Debian's machine-readable form, with the list's
  # notice as the license text of the list.
  expect_file "$doc/copyright"
  head -1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$doc/copyright does not start with the format line"
  grep -qx 'Files: data/word.lst data/word.lst.COPYRIGHT' "$doc/copyright" ||
    fail "$doc/copyright has no paragraph for the word list"
  if ! deb822_field "$doc/copyright" License SCOWL | cmp -s - "$source_dir/data/word.lst.COPYRIGHT"; then
    fail "the SCOWL license text in $doc/copyright is not data/word.lst.COPYRIGHT"
    deb822_field "$doc/copyright" License SCOWL | diff - "$source_dir/data/word.lst.COPYRIGHT" | head -10
  fi
}

# check_default_list BIN SCRATCH: runs the programs linked from BIN on their
# default list, from the empty folder SCRATCH, at a terminal and with -f =.
check_default_list() {
  local bin=$1 scratch=$2
  local expected=$scratch/expected actual=$scratch/actual
  local here=$PWD
  if ! cd "$scratch"; then
    fail "cannot enter $scratch"
    return
  fi

  # The harness itself: the command's standard input is a terminal.
  on_terminal "$actual" bash -c '[ -t 0 ] && echo terminal'
  echo terminal > "$expected"
  expect_same "standard input under on_terminal" "$expected" "$actual"

  words_of_length "$source_dir/data/word.lst" 5 > "$expected"
  [ -s "$expected" ] || fail "data/word.lst has no five-letter words"

  if ! on_terminal "$actual" "$bin/pexa" 5; then fail "pexa 5 at a terminal: nonzero status"; fi
  expect_same "pexa 5 at a terminal" "$expected" "$actual"

  : | "$bin/pexa" -f =word.lst 5 > "$actual" 2>&1 || fail "pexa -f =word.lst 5: nonzero status"
  expect_same "pexa -f =word.lst 5" "$expected" "$actual"

  # With the letters d, o and g once each the list offers d, do, dog, g,
  # go, god and o; the sets of two or more words that use all three are
  # d+g+o, d+go and g+do, shorter words first and in list order.
  grep -xE '[dog]{1,3}' "$source_dir/data/word.lst" | grep -v '\(.\).*\1' > "$expected"
  printf '%s\n' d do dog g go god o > "$scratch/subwords"
  expect_same "one-each words of d, o, g in data/word.lst" "$scratch/subwords" "$expected"
  printf '%s\n' 'd g o' 'd go' 'g do' > "$expected"

  if [ -e "$bin/trumo" ]; then
    # Found through PATH, as a user starts it.
    if ! on_terminal "$actual" env PATH="$bin:$PATH" trumo dog; then
      fail "trumo dog at a terminal: nonzero status"
    fi
    expect_same "trumo dog at a terminal" "$expected" "$actual"

    : | "$bin/trumo" -f =word.lst dog > "$actual" 2>&1 || fail "trumo -f =word.lst dog: nonzero status"
    expect_same "trumo -f =word.lst dog" "$expected" "$actual"
  fi

  # Redirected standard input is the list when no -f is given.
  printf '%s\n' cat dog bird mouse > "$scratch/small.lst"
  printf '%s\n' bird > "$expected"
  "$bin/pexa" 4 < "$scratch/small.lst" > "$actual" 2>&1 || fail "pexa 4 < small.lst: nonzero status"
  expect_same "pexa 4 reading standard input" "$expected" "$actual"

  if [ -e "$bin/zubo" ]; then
    # Width 20: three columns fit (a bb | ccc dddd | eeeee, 17 wide), four
    # would be 23; every column but the last is followed by three spaces.
    printf '%s\n' 'a    ccc    eeeee' 'bb   dddd' > "$expected"
    printf '%s\n' a bb ccc dddd eeeee | "$bin/zubo" -w 20 -h 24 > "$actual" 2>&1 ||
      fail "zubo -w 20 -h 24: nonzero status"
    expect_same "zubo -w 20 -h 24" "$expected" "$actual"
  fi
  cd "$here" || fail "cannot go back to $here"
}
