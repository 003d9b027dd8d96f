# Shared by the bench scripts: the tools they need and the large list.
# Sourced, not run.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_data=${BENCH_DATA:-/tmp/wordgames-bench}
mkdir -p "$bench_data"

# need_packages COMMAND:PACKAGE...: installs what is missing.
. "$bench_root/scripts/setup.sh"

# The commands timed are shell strings, so a path written into one must
# need no quoting.
plain_path() { case $1 in *[!A-Za-z0-9._/+-]*) return 1 ;; esac; }
need_plain_path() {  # PATH WHAT
  plain_path "$1" || { echo "$0: $2 must be a path without spaces or quotes: $1" >&2 && exit 2; }
}
need_plain_path "$bench_data" BENCH_DATA

# The programs are built into build-bench/ in the tree, or into
# $bench_data when the tree's own path needs quoting; the default list is
# copied there too then.
if plain_path "$bench_root"; then
  bench_build=$bench_root/build-bench
  word_list=$bench_root/data/word.lst
else
  bench_build=$bench_data/build-bench-$(printf %s "$bench_root" | cksum | cut -d' ' -f1)
  word_list=$bench_build/word.lst
  mkdir -p "$bench_build" && cp "$bench_root/data/word.lst" "$word_list"
fi

# build_programs [TARGET]: builds the programs (Release), or only TARGET,
# into $bench_build and sets bin to it.
build_programs() {
  cmake -S "$bench_root" -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DWORDGAMES_TESTS=OFF >/dev/null
  cmake --build "$bench_build" -j"$jobs" ${1:+--target "$1"} >/dev/null
  bin=$bench_build
}

# trumo_under_test: TRUMO, built into $bench_build when not given, and
# BASE, when given, both checked as paths the timed commands can hold.
trumo_under_test() {
  if [ -z "${TRUMO:-}" ]; then
    build_programs trumo
    TRUMO=$bin/trumo
  fi
  need_plain_path "$TRUMO" TRUMO
  [ -z "${BASE:-}" ] || need_plain_path "$BASE" BASE
}

# The large list: the lower-case a-z words of wamerican-insane, repeated to
# about 90 MB.
big_list() {
  local list=$bench_data/big.lst
  if [ ! -s "$list" ]; then
    need_packages /usr/share/dict/american-english-insane:wamerican-insane
    grep -xE '[a-z]+' /usr/share/dict/american-english-insane > "$bench_data/insane.lst"
    : > "$list"
    while [ "$(stat -c %s "$list")" -lt 90000000 ]; do cat "$bench_data/insane.lst" >> "$list"; done
  fi
  echo "$list"
}

# The large list with every word capitalised, and with CR LF line ends.
capitalised_list() {
  local list=$bench_data/big_capitalised.lst
  [ -s "$list" ] || sed 's/./\u&/' "$(big_list)" > "$list"
  echo "$list"
}
crlf_list() {
  local list=$bench_data/big_crlf.lst
  [ -s "$list" ] || sed 's/$/\r/' "$(big_list)" > "$list"
  echo "$list"
}

# Debian's French list (UTF-8) five times over, about 20 MB.
french_list() {
  local list=$bench_data/french5.lst
  if [ ! -s "$list" ]; then
    need_packages /usr/share/dict/french:wfrench
    for _ in 1 2 3 4 5; do cat /usr/share/dict/french; done > "$list"
  fi
  echo "$list"
}

# The lists of other alphabets (alphabet_list.py), each made once.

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
  local list=$bench_data/alphabet_$1.nfc.lst  # in canonical composition: see alphabet_list.py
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
