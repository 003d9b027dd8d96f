# shellcheck shell=bash disable=SC2034  # the lists and jobs are for the scripts that source this
# Sourced by the scripts that build, test, fuzz and measure the suite: the
# Debian packages they need and the one way they install what is missing.
#
#   . scripts/setup.sh
#   need_packages ENTRY...
#
# An ENTRY is a package name, counted as present when dpkg has it
# installed, or COMMAND:PACKAGE, present when COMMAND is found (a command,
# or a path to test). The missing packages are installed with apt-get as
# root, else through sudo; without sudo, or when sudo does not let the user
# in, the script names them, with the apt-get lines to run as root (the
# package lists first: a fresh system or container image may have none),
# and ends with status 1.

# The build: the compiler and CMake, and the test library, which the
# default build configures.
build_packages=(g++ cmake make libgtest-dev libgmock-dev)
# The tests beyond the build: man renders and finds the manual pages,
# script (bsdutils) gives the programs a terminal, dpkg-shlibdeps
# (dpkg-dev) and lintian make and check the Debian package, and the
# generator (python3) checks the Unicode tables against unicode-data,
# whose normalization tests bzip2 unpacks.
test_packages=(man-db groff-base bsdutils dpkg-dev lintian python3 unicode-data bzip2)

# One number of parallel jobs for every build and test run: JOBS, else the
# number of processors.
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 4)}
jobs=$JOBS

need_packages() {
  local missing=() entry
  for entry in "$@"; do
    case $entry in
      *:*)
        command -v "${entry%%:*}" >/dev/null 2>&1 || [ -e "${entry%%:*}" ] ||
          missing+=("${entry#*:}")
        ;;
      *)
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$entry" 2>/dev/null)" = installed ] ||
          missing+=("$entry")
        ;;
    esac
  done
  [ ${#missing[@]} -gt 0 ] || return 0

  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo -v asks for the password where one is needed, and fails for a
    # user that sudo does not let in.
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -v 2>/dev/null; then
      echo "These packages are missing: ${missing[*]}" >&2
      echo "Install them as root (apt-get update && apt-get install ${missing[*]}), then run this again." >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
    ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; then
    echo "Installing ${missing[*]} failed." >&2
    exit 1
  fi
}
