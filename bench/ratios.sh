#!/usr/bin/env bash
# Reruns every performance ratio of the game against its reference programs, side by side in one run
# (the two commands of a pair alternate, so both meet the same machine load), and prints a table.
# Needs the release build (scripts/build.sh release) and the generated resources (scripts/content.sh);
# runs under its own Xvfb server, so the window path is the real one. RUNS=N sets the runs per pair.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${RATIOS_UNDER_XVFB:-}" ]]; then
  RATIOS_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1200x2000x24" "$0" "$@"
fi
export SDL_VIDEODRIVER=x11
build=build/release
runs=${RUNS:-7}
game=$build/endfall
minimal=$build/bench/reference_minimal_window
planet=$build/bench/reference_planet_window
measure=$build/bench/measure_run
for program in "$game" "$minimal" "$planet" "$measure" "$build/bench/bench_canvas"; do
  [[ -x $program ]] || { echo "ratios: $program is missing; run scripts/build.sh release" >&2; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# @DATA@ becomes a fresh data directory for each run: a run that plays leaves a saved game behind.
game_args=(--data-dir @DATA@ --no-analytics --log-level info)

load() { cut -d' ' -f1-3 /proc/loadavg; }
# The value of NAME in measure_run's line.
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p"; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "nan"}'; }
verdict() { awk -v r="$1" -v goal="$2" -v dir="$3" 'BEGIN {ok = (dir == "<=") ? r <= goal : r >= goal; print ok ? "meets" : "MISSES"}'; }
rows=()
row() { rows+=("$(printf '%-44s %10s %10s %7s  %-8s %s' "$1" "$2" "$3" "$4" "$5 $6" "$(verdict "$4" "$6" "$5")")"); }

# Pairs: runs of A and B in turn; FIELD of each run collected into two lists.
pair() {
  local what=$1 field_name=$2 a=$3 b=$4
  : > "$data/a" ; : > "$data/b"
  for ((i = 0; i < runs; i++)); do
    eval "$measure ${a//@DATA@/$data/$what-$i}" | field "$field_name" >> "$data/a"
    eval "$measure ${b//@DATA@/$data/$what-$i}" | field "$field_name" >> "$data/b"
  done
}

echo "machine: $(nproc) cores, load average at start $(load); $(date -u '+%Y-%m-%d %H:%M UTC'); $runs runs a pair"

# 1. Start: exec to the first frame on the screen.
pair start first_frame_ms "-- $game ${game_args[*]} --frames 1" "-- $minimal --frames 1"
a=$(median < "$data/a"); b=$(median < "$data/b")
row "start: exec to first frame, start menu (ms)" "$a" "$b" "$(ratio "$a" "$b")" "<=" 2

# 2. Memory: peak resident memory of a running game (both game screens built, three seconds played).
pair memory peak_rss_mb "-- $game ${game_args[*]} --script bench/scripts/running_game.script" "-- $minimal --frames 120"
a=$(median < "$data/a"); b=$(median < "$data/b")
row "memory: peak RSS, running game (MB)" "$a" "$b" "$(ratio "$a" "$b")" "<=" 1.4

# 3. Idle: cores kept busy, capped at 60 fps, and at the game's default target.
idle_seconds=${IDLE_SECONDS:-4}
if "$game" --help | grep -q -- '--max-fps'; then
  pair idle idle_cores "--idle $idle_seconds -- $game ${game_args[*]} --max-fps 60" "--idle $idle_seconds -- $minimal --max-fps 60"
  a=$(median < "$data/a"); b=$(median < "$data/b")
  row "idle at 60 fps, start menu (cores)" "$a" "$b" "$(ratio "$a" "$b")" "<=" 1.5
  pair idle idle_cores "--idle $idle_seconds --settle 4 -- $game ${game_args[*]} --max-fps 60 --script bench/scripts/planet_screen.script" \
    "--idle $idle_seconds --settle 4 -- $planet --max-fps 60"
  a=$(median < "$data/a"); b=$(median < "$data/b")
  row "idle at 60 fps, planet screen (cores)" "$a" "$b" "$(ratio "$a" "$b")" "<=" 1.2
else
  rows+=("idle at 60 fps: the game has no --max-fps yet")
fi
default_cores=$("$measure" --idle "$idle_seconds" -- "$game" "${game_args[@]/@DATA@/$data/default}" | field idle_cores)

# 4. Frame: CPU time of a planet frame (every thread), the game's frame-timing mode against the
# plain GL planet, at two sizes.
for size in 540x960 1080x1920; do
  : > "$data/a" ; : > "$data/b"
  for ((i = 0; i < (runs + 1) / 2; i++)); do
    "$game" "${game_args[@]/@DATA@/$data/frame}" --log-level error --bench-frames 240 --size "$size" | awk '/cpu per frame/ {print $4}' >> "$data/a"
    "$planet" --frames 240 --size "$size" 2>/dev/null | awk '/cpu per frame/ {print $4}' >> "$data/b"
  done
  a=$(median < "$data/a"); b=$(median < "$data/b")
  row "frame CPU at $size (ms)" "$a" "$b" "$(ratio "$a" "$b")" "<=" 1.2
done

# 5. Canvas: quad fill against memcpy of the same bytes, in one benchmark run.
canvas=$("$build/bench/bench_canvas" --benchmark_filter=canvas_ratio_to_memcpy --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median')
for quads in 1000 10000 50000; do
  line=$(grep "/$quads/" <<< "$canvas")
  fill=$(sed -n 's/.*canvas_Mquads_s=\([0-9.kM]*\).*/\1/p' <<< "$line")
  copy=$(sed -n 's/.*memcpy_Mquads_s=\([0-9.kM]*\).*/\1/p' <<< "$line")
  r=$(sed -n 's/.*ratio=\([0-9.]*\).*/\1/p' <<< "$line")
  row "canvas fill, $quads quads (M quads/s)" "$fill" "$copy" "$(printf '%.2f' "$r")" ">=" 0.6
done

# 6. Simulation: game time reported against game time asked for.
reported=$("$game" --simulate nowadays --level 0 --seconds 360000 2>/dev/null | sed -n 's/.* in \([0-9.]*\) s of game time.*/\1/p')
# Within 0.1 % either way: the measure is the distance from 1.
drift=$(awk -v r="$reported" 'BEGIN {d = r / 360000 - 1; printf "%.4f", d < 0 ? -d : d}')
row "simulation: drift of 360000 s of game time" "$reported" 360000 "$drift" "<=" 0.001

printf '%-44s %10s %10s %7s  %-8s %s\n' "ratio" "game" "reference" "ratio" "goal" ""
printf '%s\n' "${rows[@]}"
echo "default 300-fps target, start menu: $default_cores cores"
echo "load average at end $(load)"
