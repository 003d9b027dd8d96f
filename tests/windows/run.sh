#!/usr/bin/env bash
# Cross-builds pexa.exe, trumo.exe and zubo.exe with mingw-w64 and runs the
# end-to-end tests against them under Wine, installing what is missing.
#
#   tests/windows/run.sh
#
# Folders (absolute, or relative to the top of the checkout):
#   WINDOWS_BUILD  the cross build, default build-win
#   HOST_BUILD     the build of the test programs for this host, default
#                  build-winhost; Wine's prefix and temporary folder are
#                  made in it (wine-prefix, wine-tmp): nothing is left in /tmp
# Exits with the status of the tests.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
absolute() { case $1 in /*) echo "$1" ;; *) echo "$top/$1" ;; esac; }
windows_build=$(absolute "${WINDOWS_BUILD:-build-win}")
host_build=$(absolute "${HOST_BUILD:-build-winhost}")

# The cross compiler, Wine, and what the host's test programs need.
. "$top/scripts/setup.sh"
need_packages mingw-w64 wine wine64 "${build_packages[@]}"

echo "== Cross build in $windows_build"
cmake -S "$top" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake"
cmake --build "$windows_build" -j "$jobs"

echo "== Test programs for this host in $host_build"
cmake -S "$top" -B "$host_build" -DWORDGAMES_WINDOWS_PROGRAMS="$windows_build"
cmake --build "$host_build" -j "$jobs" --target \
  pexa_program_tests trumo_program_tests zubo_program_tests zubo_windows_console_tests windows_text_tests

echo "== The end-to-end tests under Wine"
# CTEST_REPEAT (for example until-pass:2) runs a failed case once more:
# Wine on a busy machine has now and then given one case wrong output.
ctest --test-dir "$host_build" -L wine --output-on-failure ${CTEST_REPEAT:+--repeat "$CTEST_REPEAT"}
