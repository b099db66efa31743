#!/usr/bin/env bash
# Usage: check_install.sh BUILD_DIR SOURCE_DIR WORK_DIR
# Installs the build into a prefix under WORK_DIR and checks that every file is
# in its place, that `man` finds the pages there, and that the installed
# programs run the example: the result file must equal the golden one.
set -euo pipefail
build="$1"
source="$2"
work="$(realpath -m "$3")"

rm -rf "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() {
  echo "$*"
  status=1
}

# Installed file -> the source file it must equal, byte for byte.
declare -A copies=(
  [share/man/man1/sncurve.1]=man/sncurve.1
  [share/man/man1/sncurve-report.1]=man/sncurve-report.1
  [share/doc/sncurve/README.md]=README.md
  [share/doc/sncurve/ARCHITECTURE.md]=ARCHITECTURE.md
  [share/doc/sncurve/docs/manual.md]=docs/manual.md
  [share/doc/sncurve/docs/statistics.md]=docs/statistics.md
  [share/doc/sncurve/docs/performance.md]=docs/performance.md
  [share/doc/sncurve/copyright]=packaging/copyright
  [share/doc/sncurve/docs/sn-diagram.png]=docs/sn-diagram.png
  [share/doc/sncurve/docs/input-formats.md]=docs/input-formats.md
  [share/doc/sncurve/examples/README.md]=examples/README.md
  [share/doc/sncurve/examples/synthetic.txt]=examples/synthetic.txt
)
for installed in "${!copies[@]}"; do
  cmp -s "$prefix/$installed" "$source/${copies[$installed]}" ||
    fail "$installed is missing or differs from ${copies[$installed]}"
done
for program in sncurve sncurve-report; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done
[ "$status" -eq 0 ] || exit 1

# `man sncurve` finds the installed page when the prefix is on the man path.
if command -v man >/dev/null; then
  for page in sncurve sncurve-report; do
    found="$(MANPATH="$prefix/share/man" man -w "$page" 2>&1)" || true
    [ "$found" = "$prefix/share/man/man1/$page.1" ] ||
      fail "man -w $page gives \"$found\" instead of the installed page"
  done
fi

# The installed programs on a copy of the installed example, answers piped in.
run="$work/run"
mkdir -p "$run"
cp "$prefix/share/doc/sncurve/examples/synthetic.txt" "$run/"
(cd "$run" && printf 'synthetic.txt\n50\n' | "$prefix/bin/sncurve" >/dev/null) ||
  fail "the installed sncurve ended with status $?"
cmp -s "$run/synthetic_MinCompare_itMax50.txt" \
  "$source/tests/app/golden/synthetic_MinCompare_itMax50.txt" ||
  fail "the installed sncurve wrote a result file that differs from the golden one"
(cd "$run" && "$prefix/bin/sncurve-report" synthetic.txt synthetic_MinCompare_itMax50.txt \
  >/dev/null) || fail "the installed sncurve-report ended with status $?"
[ -s "$run/synthetic_MinCompare_itMax50.svg" ] || fail "the installed sncurve-report wrote no diagram"

# A build with the Python module installs it where Debian's interpreter finds the system's
# packages; imported from there, its search writes the golden result file too.
if [ -d "$build/python/sncurve" ]; then
  packages="$prefix/lib/python3/dist-packages"
  PYTHONPATH="$packages" /usr/bin/python3 -c "import sncurve, sys
sys.stdout.write(sncurve.search('$run/synthetic.txt', iterations=50).result_file_text)" \
    >"$run/module.txt" || fail "the installed Python module failed"
  cmp -s "$run/module.txt" "$source/tests/app/golden/synthetic_MinCompare_itMax50.txt" ||
    fail "the installed Python module wrote a result file that differs from the golden one"
  [ -f "$packages/sncurve/py.typed" ] || fail "the installed Python module lacks py.typed"
fi

[ "$status" -eq 0 ] && echo "installed under $prefix: files in place, programs reproduce the golden run"
exit "$status"
