#!/usr/bin/env bash
# Draw calls per frame on every screen of the supermarket chain, drawn through the real renderer:
# the chain's script with `stats` every 15 frames and after every touch, run with --gl, then the
# median and the worst frame of each screen. Figures, not a test: they differ between machines.
#   bench/draw_calls.sh [PROGRAM] [SIZE]      (defaults: build/schooltrip, 192x256)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$here/build/schooltrip}")"
size="${2:-192x256}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Long waits become 15-frame steps, each followed by `stats`; touches are followed by one too.
awk '
  $1 == "frames" || $1 == "wait" {
    n = ($1 == "wait") ? int($2 * 60 + 0.5) : $2
    while (n > 15) { print "frames 15"; print "stats"; n -= 15 }
    if (n > 0) { print "frames " n; print "stats" }
    next
  }
  { print }
  $1 == "tap" || $1 == "drag" { print "stats" }
' "$here/tests/scenarios/supermarket_chain.play" > "$work/sampled.play"

# At another size than the script's own some position checks fail (exit 1); the frames still run.
status=0
(cd "$work" && "$program" --headless --gl --size "$size" --script sampled.play) > "$work/out.txt" ||
  status=$?
if [ "$status" -gt 1 ]; then
  echo "draw_calls: the program stopped with exit code $status" >&2
  tail -3 "$work/out.txt" >&2
  exit "$status"
fi

# Each stats line belongs to the house shown when it was printed (before the first house, to the
# scene: the logo and the start screen).
awk '
  BEGIN { split("map,shopping,labelling,scanning,paying", house, ",") }
  $2 == "scene" && !inHouse { screen = $3 }
  $2 == "house" { inHouse = 1; screen = "house " $3 (($3 + 1) in house ? " (" house[$3 + 1] ")" : "") }
  $2 == "stats" {
    if (match($0, /"drawCalls":[0-9]+/)) {
      v = substr($0, RSTART + 12, RLENGTH - 12) + 0
      key = screen; n[key]++; vals[key, n[key]] = v
      if (!(key in order)) { order[key] = ++screens; names[screens] = key }
    }
  }
  END {
    printf "%-28s %7s %7s %7s\n", "screen", "frames", "median", "worst"
    for (s = 1; s <= screens; s++) {
      key = names[s]; m = n[key]
      for (i = 1; i <= m; i++) a[i] = vals[key, i]
      for (i = 2; i <= m; i++) { x = a[i]; j = i - 1; while (j > 0 && a[j] > x) { a[j + 1] = a[j]; j-- } a[j + 1] = x }
      printf "%-28s %7d %7d %7d\n", key, m, a[int((m + 1) / 2)], a[m]
    }
  }
' "$work/out.txt"
