# Shared by the bench scripts: the tools they need and the large list.
# Sourced, not run.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_data=${BENCH_DATA:-/tmp/wordgames-bench}
mkdir -p "$bench_data"

# need_packages COMMAND:PACKAGE...: installs what is missing.
. "$bench_root/scripts/setup.sh"

# Builds the programs (Release) into $bench_root/build-bench.
build_programs() {
  cmake -S "$bench_root" -B "$bench_root/build-bench" -DCMAKE_BUILD_TYPE=Release -DWORDGAMES_TESTS=OFF >/dev/null
  cmake --build "$bench_root/build-bench" -j"$jobs" >/dev/null
  bin=$bench_root/build-bench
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
