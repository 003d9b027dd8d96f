# Shared by the bench scripts: the tools they need and the large list.
# Sourced, not run.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_data=${BENCH_DATA:-/tmp/wordgames-bench}
mkdir -p "$bench_data"

# Installs the Debian packages named, when a command of theirs is missing;
# each argument is COMMAND:PACKAGE (a command may be a path to test instead).
need_packages() {
  local missing=()
  local entry
  for entry in "$@"; do
    local cmd=${entry%%:*} pkg=${entry#*:}
    command -v "$cmd" >/dev/null 2>&1 || [ -e "$cmd" ] || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}"
  fi
}

# Builds the programs (Release) into $bench_root/build-bench.
build_programs() {
  cmake -S "$bench_root" -B "$bench_root/build-bench" -DCMAKE_BUILD_TYPE=Release -DWORDGAMES_TESTS=OFF >/dev/null
  cmake --build "$bench_root/build-bench" -j"$(nproc)" >/dev/null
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
