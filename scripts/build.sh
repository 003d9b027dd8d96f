#!/usr/bin/env bash
# Installs what the build needs, when it is missing, builds the suite in
# build/, and then
#   scripts/build.sh example   searches the shipped list: the words made of
#                              r, e, t, i, n and up to two blanks, shortest
#                              first, with their balances
#   scripts/build.sh test      runs every test (installing what the tests
#                              need as well)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh

case ${1:-} in
  example) need_packages "${build_packages[@]}" ;;
  test) need_packages "${build_packages[@]}" "${test_packages[@]}" ;;
  *)
    echo "usage: scripts/build.sh example|test" >&2
    exit 2
    ;;
esac

cmake -S . -B build
cmake --build build -j"$jobs"
case $1 in
  example) build/pexa -s -b -f =word.lst ';/retin??' ;;
  test) ctest --test-dir build --output-on-failure -j"$jobs" ;;
esac
