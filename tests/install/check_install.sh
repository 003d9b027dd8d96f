#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# on their default list from another folder.
# check_install.sh CMAKE BUILD_DIR SOURCE_DIR LIBDIR LINK_TARGET PROGRAM...
# LIBDIR is the programs' folder under the prefix, LINK_TARGET the text of
# the links in bin/ that lead to it.
set -u
cmake_command=$1
build_dir=$(cd "$2" && pwd)
source_dir=$(cd "$3" && pwd)
libdir=$4
link_target=$5
shift 5
programs=("$@")
. "$(dirname "$0")/common.sh"

for tool in script cmp readlink gzip od; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

make_scratch
prefix=$scratch/prefix
mkdir "$scratch/elsewhere"

if ! "$cmake_command" --install "$build_dir" --prefix "$prefix" > "$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

check_layout "$prefix" "$libdir" "$link_target" "${programs[@]}"
check_default_list "$prefix/bin" "$scratch/elsewhere"

# man finds the installed pages under the prefix.
if command -v man >/dev/null; then
  for program in "${programs[@]}"; do
    found=$(man -M "$prefix/share/man" -w "$program" 2>&1)
    [ "$found" = "$prefix/share/man/man1/$program.1.gz" ] ||
      fail "man -M PREFIX/share/man -w $program gives: $found"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree and programs are as expected"
