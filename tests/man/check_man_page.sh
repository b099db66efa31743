#!/usr/bin/env bash
# Usage: check_man_page.sh PAGE [PROGRAM]
# Renders the man page PAGE as `man` shows it at 80 columns with every groff
# warning on, and fails on any warning. With PROGRAM, also fails when an option
# that `PROGRAM --help` lists is missing from the page.
set -euo pipefail
page="$1"
program="${2:-}"

if command -v man >/dev/null; then
  warnings="$(MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)"
elif command -v groff >/dev/null; then
  warnings="$(groff -man -Tutf8 -rLL=80n -ww -z "$page" 2>&1)"
else
  echo "SKIP: neither man nor groff is installed, $page is not checked"
  exit 77
fi
if [ -n "$warnings" ]; then
  echo "$page renders with warnings:"
  echo "$warnings"
  exit 1
fi

if [ -n "$program" ]; then
  usage="$("$program" --help)"
  # Options stand after a space, a bracket or a comma in the usage text; the page
  # writes their dashes as \- so they render as minus signs.
  options="$(grep -oE '(^|[ [,|])--?[A-Za-z][A-Za-z0-9-]*' <<<"$usage" | sed -E 's/^[ [,|]//' | sort -u)"
  if [ -z "$options" ]; then
    echo "$program --help lists no option"
    exit 1
  fi
  missing=0
  while read -r option; do
    if ! grep -qF -- "${option//-/\\-}" "$page"; then
      echo "$page does not mention $option, which $program --help lists"
      missing=1
    fi
  done <<<"$options"
  [ "$missing" -eq 0 ] || exit 1
fi
echo "$page: no warnings${program:+, every option of $(basename "$program") documented}"
