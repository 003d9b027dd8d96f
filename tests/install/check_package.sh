#!/usr/bin/env bash
# Builds the Debian package into a temporary folder, checks its contents and
# control fields, runs lintian on it, and runs the programs from the
# unpacked tree.
# check_package.sh CPACK BUILD_DIR SOURCE_DIR LIBDIR LINK_TARGET VERSION PROGRAM...
# Ends with 77 (skipped) when every check passed but lintian is not
# installed.
set -u
cpack_command=$1
build_dir=$(cd "$2" && pwd)
source_dir=$(cd "$3" && pwd)
libdir=$4
link_target=$5
version=$6
shift 6
programs=("$@")
. "$(dirname "$0")/common.sh"

for tool in dpkg-deb script cmp readlink gzip od; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

make_scratch
mkdir "$scratch/out" "$scratch/root" "$scratch/elsewhere"

if ! "$cpack_command" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" \
     > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  ls -l "$scratch/out"
  echo "FAIL: expected one .deb in the output folder"
  exit 1
fi
deb=${debs[0]}

# The control fields.
dpkg-deb -I "$deb" > "$scratch/info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = wordgames ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Section)" = text ] || fail "Section is '$(field Section)'"
case ", $(field Depends)," in
  *", libc6"*) ;;
  *) fail "Depends ('$(field Depends)') names no libc6" ;;
esac
grep -q '^ Description: ' "$scratch/info" || fail "no Description"

# The listing: every path with its type, and the links with their targets.
dpkg-deb -c "$deb" > "$scratch/listing"
has_path() {
  grep -qE "^$1 .* \./${2//./\\.}( -> .*)?$" "$scratch/listing" || fail "package lacks $2 ($1...)"
}
for program in "${programs[@]}"; do
  has_path -rwxr-xr-x "usr/$libdir/$program"
  grep -qF "./usr/bin/$program -> $link_target/$program" "$scratch/listing" ||
    fail "package lacks the link usr/bin/$program -> $link_target/$program"
  has_path -rw-r--r-- "usr/share/man/man1/$program.1.gz"
done
has_path -rw-r--r-- "usr/$libdir/word.lst"
has_path -rw-r--r-- "usr/$libdir/word.lst.COPYRIGHT"
has_path -rw-r--r-- "usr/share/doc/wordgames/copyright"
has_path -rw-r--r-- "usr/share/doc/wordgames/changelog.gz"
if grep -vE '^[-dl][rwx-]{9} root/root ' "$scratch/listing" | grep -q .; then
  fail "package has entries not owned by root/root:"
  grep -vE '^[-dl][rwx-]{9} root/root ' "$scratch/listing" | head
fi

# The unpacked tree is the same layout as an installation under /usr, and
# its programs find their list through the links.
dpkg-deb -x "$deb" "$scratch/root"
check_layout "$scratch/root/usr" "$libdir" "$link_target" "${programs[@]}"
check_default_list "$scratch/root/usr/bin" "$scratch/elsewhere"

# The changelog's latest entry is this version's.
gzip -dc "$scratch/root/usr/share/doc/wordgames/changelog.gz" | head -1 |
  grep -q "^wordgames ($version) " || fail "the changelog's latest entry is not version $version"

# Debian's policy checks: no error and no warning.
lintian_ran=no
if command -v lintian >/dev/null; then
  lintian_ran=yes
  # lintian leaves files of its own in TMPDIR: give it one inside the scratch folder.
  mkdir "$scratch/lintian-tmp"
  if ! TMPDIR="$scratch/lintian-tmp" lintian --fail-on error,warning "$deb" > "$scratch/lintian" 2>&1; then
    fail "lintian reports errors or warnings:"
    cat "$scratch/lintian"
  fi
fi

if [ "$failures" -ne 0 ]; then
  cat "$scratch/info" "$scratch/listing"
  echo "$failures check(s) failed"
  exit 1
fi
if [ "$lintian_ran" = no ]; then
  echo "package $(basename "$deb") is as expected, but lintian is not installed to check it"
  exit 77
fi
echo "package $(basename "$deb") is as expected, and lintian accepts it"
