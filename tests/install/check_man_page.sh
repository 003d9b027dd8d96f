#!/usr/bin/env bash
# Renders one manual page the way a reader's man does and fails on any
# warning, or on a byte beyond ASCII in it: check_man_page.sh PAGE
# Ends with 77 (skipped) only when there is no man program at all.
set -u
page=$1

if ! command -v man >/dev/null 2>&1; then
  echo "man is not installed; the page cannot be rendered"
  exit 77
fi
if [ ! -f "$page" ]; then
  echo "no such page: $page"
  exit 1
fi

status=0
# The page is ASCII, a character beyond it written as a groff escape: so
# it reads the same whatever encoding man takes it in, and the ASCII
# terminal can be given a form of its own for each.
if LC_ALL=C grep -n -P '[\x80-\xff]' "$page"; then
  echo "$page holds bytes beyond ASCII (above); write them as groff escapes"
  status=1
fi
# Under the C locale and a UTF-8 one, at a narrow, the usual and a wide
# terminal: each may break lines and set characters differently.
for locale in C C.UTF-8; do
  for width in 60 80 132; do
    warnings=$(LC_ALL=$locale MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null)
    code=$?
    if [ $code -ne 0 ] || [ -n "$warnings" ]; then
      echo "man --warnings -l $page (LC_ALL=$locale MANWIDTH=$width): status $code"
      printf '%s\n' "$warnings"
      status=1
    fi
  done
done

# The page must also have rendered to something: its name section.
if ! LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME'; then
  echo "man -l $page gives no NAME section"
  status=1
fi
exit $status
