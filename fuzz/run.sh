#!/usr/bin/env bash
# Builds the fuzzers of the three readers (in the sanitized dev build, clang) and runs each for a
# share of the time on a copy of its seed corpus: the plain loader (corpus/, loader.dict), the
# CSV/TSV reader (corpus_table/, table.dict), the result-file parser (corpus_result/,
# result.dict) and the argument parsers of both programs (corpus_options/, options.dict). Any
# crash, sanitizer report, leak or slow input ends it with a non-zero status.
# Usage: fuzz/run.sh [seconds] [target...]
#   seconds  the whole fuzzing time, split evenly between the targets (default 60)
#   target   loader, table, result or options (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(loader table result options)

corpus_of() {
  case "$1" in
    loader) echo fuzz/corpus ;;
    table) echo fuzz/corpus_table ;;
    result) echo fuzz/corpus_result ;;
    options) echo fuzz/corpus_options ;;
    *) echo "fuzz: unknown target $1 (loader, table, result or options)" >&2; exit 2 ;;
  esac
}
for target in "${targets[@]}"; do corpus_of "$target" >/dev/null; done

share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1

cmake --preset dev >/dev/null
cmake --build --preset fuzz

# The corpus grows while a fuzzer runs, so it works on a copy; inputs that show a fault are kept
# in the build folder to become regression cases.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="build/dev/artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"

failed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target" "$artifacts/$target"
  cp "$(corpus_of "$target")"/* "$work/$target/"
  status=0
  echo "fuzz: $target for ${share} s"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build/dev/fuzz/${target}_fuzz" "$work/$target" -max_total_time="$share" -timeout=5 \
    -rss_limit_mb=2048 -dict="fuzz/${target}.dict" -artifact_prefix="$artifacts/$target/" \
    -print_final_stats=1 || status=$?
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts/$target")" ]; then
    echo "fuzz: the $target fuzzer found a fault (status $status); inputs that show it:" >&2
    for artifact in "$artifacts/$target"/*; do
      [ -e "$artifact" ] || continue
      echo "--- $artifact" >&2
      od -c "$artifact" | head -20 >&2
    done
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz: no finding in ${seconds} s (${targets[*]})"
