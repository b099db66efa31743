#!/usr/bin/env bash
# Builds the loader fuzzer (fuzz preset, clang) and runs it for a bounded time on a copy of the
# seed corpus. Any crash, sanitizer report, leak or slow input ends it with a non-zero status.
# Usage: fuzz/run.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The corpus grows while the fuzzer runs, so it works on a copy; inputs that show a fault are
# kept in the build folder to become regression cases.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work/"
artifacts="build/fuzz/artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"

status=0
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build/fuzz/fuzz/loader_fuzz "$work" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
  -dict=fuzz/loader.dict -artifact_prefix="$artifacts/" -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  echo "fuzz: the loader fuzzer found a fault (status $status); inputs that show it:" >&2
  for artifact in "$artifacts"/*; do
    [ -e "$artifact" ] || continue
    echo "--- $artifact" >&2
    od -c "$artifact" | head -20 >&2
  done
  exit 1
fi
echo "fuzz: no finding in ${seconds} s"
