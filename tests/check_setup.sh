#!/usr/bin/env bash
# Checks what scripts/setup.sh says to a user who cannot install the
# missing packages: no sudo at all, or a sudo that does not let the user
# in. Both name the packages and the apt-get lines to run as root, and end
# with status 1. Stand-ins for id, dpkg-query and sudo make the user one
# who is not root and lacks the package "wanted".
set -u
. "$(dirname "$0")/install/common.sh"
setup=$(cd "$(dirname "$0")/.." && pwd)/scripts/setup.sh

make_scratch
bin=$scratch/bin
mkdir "$bin" || exit 1
printf '#!/bin/sh\necho 1000\n' > "$bin/id"
printf '#!/bin/sh\nexit 1\n' > "$bin/dpkg-query"
chmod +x "$bin/id" "$bin/dpkg-query"

hint="These packages are missing: wanted
Install them as root (apt-get update && apt-get install wanted), then run this again."

# check NAME: need_packages with only $bin on PATH.
check() {
  local out status
  out=$(PATH=$bin /bin/bash -c '. "$1" && need_packages wanted' setup "$setup" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
  [ "$out" = "$hint" ] || fail "$1: said \"$out\""
}

check "no sudo"
# A sudo that lets no one in: "Sorry, user ... may not run sudo".
printf '#!/bin/sh\necho "Sorry, user may not run sudo." >&2\nexit 1\n' > "$bin/sudo"
chmod +x "$bin/sudo"
check "sudo that refuses"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "both cases give the hint"
