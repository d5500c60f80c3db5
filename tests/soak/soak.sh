#!/usr/bin/env bash
# Random fingers over every screen: the built-in monkey from the start screen, from the map and
# inside every house the map opens, many runs side by side. Reports the events run, crashes,
# sanitizer reports and runs that end stuck (a drop icon left after every finger is up, a
# looping sound still playing on the map, a level the back key no longer leaves).
# Usage: tests/soak/soak.sh PROGRAM EVENTS [JOBS]
set -uo pipefail
cd "$(dirname "$0")/../.."
program=$1
events=$2
jobs=${3:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/schooltrip-soak.XXXXXX")
trap '[ -n "${SOAK_KEEP:-}" ] || rm -rf "$work"' EXIT

# Where each run starts: "start" (the start screen), "map", or the station (guanka1..guanka7,
# A to G) whose house the run opens.
starts=(start map guanka1 guanka2 guanka3 guanka4 guanka5 guanka6 guanka7)
runs_per_start=$(( jobs > ${#starts[@]} ? jobs / ${#starts[@]} : 1 ))
runs=$(( ${#starts[@]} * runs_per_start ))
per_run=$(( (events + runs - 1) / runs ))

# The level-start illustration closes at the same window point in every house.
close="@660,860"

script() { # script START SEED
  local start=$1
  echo "wait 5.5"
  if [ "$start" != start ]; then
    echo "tap begin3"
    echo "wait 1.5"
  fi
  case $start in
    guanka*)
      echo "tap $start"
      echo "wait 12"
      echo "tap $close"
      echo "wait 1.5"
      ;;
  esac
  echo "monkey $per_run"
  # Every finger up, icons home: then nothing may float, and the map plays no loop.
  echo "cancel @1,1"
  echo "wait 2"
  echo "data"
  # A level must still hear the back key.
  echo "key back"
  echo "wait 3"
  echo "data"
}

run() { # run INDEX
  local index=$1
  local start=${starts[$(( index % ${#starts[@]} ))]}
  local seed=$(( 1000 + index ))
  script "$start" > "$work/$index.play"
  timeout 1800 "$program" --headless --seed "$seed" --script "$work/$index.play" \
    > "$work/$index.out" 2> "$work/$index.err"
  echo $? > "$work/$index.rc"
  echo "$start" > "$work/$index.start"
}

for (( i = 0; i < runs; i++ )); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$i" &
done
wait

crashes=0 reports=0 stuck=0
for (( i = 0; i < runs; i++ )); do
  rc=$(cat "$work/$i.rc") start=$(cat "$work/$i.start")
  what="run $i (from $start, seed $(( 1000 + i )))"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|ERROR: UndefinedBehaviorSanitizer|Sanitizer has encountered a fatal error' "$work/$i.err"; then
    reports=$(( reports + 1 ))
    echo "soak: $what: sanitizer report:" >&2
    grep -E 'ERROR|runtime error|SUMMARY|fatal error|Tracer' "$work/$i.err" | head -5 >&2
  elif [ "$rc" -ne 0 ]; then
    crashes=$(( crashes + 1 ))
    echo "soak: $what: exit $rc" >&2
    tail -n 3 "$work/$i.out" "$work/$i.err" >&2
  fi
  mapfile -t data < <(grep ' data ' "$work/$i.out")
  if [ "${#data[@]}" -eq 2 ]; then
    after=${data[0]} back=${data[1]}
    house=$(sed -E 's/.*"house":(-?[0-9]+).*/\1/' <<< "$after")
    # The host's house counts only while the host is the running scene.
    scene=$(sed -n '/ data /q;s/^[0-9.]* scene \([A-Za-z]*\).*/\1/p' "$work/$i.out" | tail -1)
    if ! grep -q '"dropIcons":0' <<< "$after"; then
      stuck=$(( stuck + 1 )); echo "soak: $what: a drop icon is left in house $house" >&2
    elif [ "$house" = 0 ] && ! grep -q '"loopEffects":\[\]' <<< "$after"; then
      stuck=$(( stuck + 1 )); echo "soak: $what: a looping sound plays on the map" >&2
    # A grown-ups' gate left open takes that back key for itself, as it should.
    elif [ "$scene" = GameScene ] && [ "$house" -ge 1 ] && grep -q '"parentalGate":null' <<< "$after" &&
         ! grep -q '"house":0' <<< "$back"; then
      stuck=$(( stuck + 1 )); echo "soak: $what: the back key did not leave house $house" >&2
    fi
  elif [ "$rc" -eq 0 ]; then
    stuck=$(( stuck + 1 )); echo "soak: $what: the run ended early" >&2
  fi
done
echo "soak: $runs runs, $(( runs * per_run )) events, $crashes crashes, $reports sanitizer reports, $stuck stuck" >&2
[ $crashes -eq 0 ] && [ $reports -eq 0 ] && [ $stuck -eq 0 ]
