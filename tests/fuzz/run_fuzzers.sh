#!/usr/bin/env bash
# Runs every fuzzer of build-fuzz for SECONDS each, side by side, seeded with the asset pack and
# the kept corpus. An input that breaks a parser is kept in tests/fuzz/corpus/<target>/ (the
# corpus replay test feeds it again from then on) and the run fails.
# Usage: tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$1
seconds=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/schooltrip-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

seed() { # seed TARGET FILES...
  local target=$1; shift
  mkdir -p "$work/$target"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$work/$target/"; done
}
seed layout assets/layouts/*.csb
seed particles assets/particles/*.plist
seed playscript tests/scenarios/*.play
seed image assets/art/*.png build/generated_assets/art/*.png
mkdir -p "$work/skeleton"
for json in assets/skeletons/*.json; do
  { cat "$json"; printf '\0'; cat "${json%.json}.atlas" 2>/dev/null; } > "$work/skeleton/$(basename "$json")"
done

pids=()
for target in layout particles skeleton playscript image; do
  program="$build/tests/fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz: $program is not built" >&2; exit 2; }
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="tests/fuzz/corpus/$target/found-" "$work/$target" "tests/fuzz/corpus/$target" \
    > "$work/$target.log" 2>&1 &
  pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; target=${entry#*:}
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$')
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no fault" >&2
  else
    failed=1
    echo "fuzz $target: FAULT (input kept in tests/fuzz/corpus/$target/):" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/$target.log" | head -5 >&2
  fi
done
exit $failed
