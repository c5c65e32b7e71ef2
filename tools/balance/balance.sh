#!/usr/bin/env bash
# Balance table: the bot (`endfall --bot`) plays every scenario at levels 0, 1 and 2 with every
# strategy over several seeds, and docs/balance.md gets the medians and ranges of what it reached.
# usage: tools/balance/balance.sh [OUT.md]   (after scripts/build.sh release)
# SEEDS (default 7) sets the games per row; idle rows play 3 (they only run their 100 years out).
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/release/endfall
out=${1:-docs/balance.md}
seeds=${SEEDS:-7}
[[ -x $game ]] || { echo "balance: build first (scripts/build.sh release)" >&2; exit 1; }
# Written aside and moved into place at the end: a run that fails halfway keeps the last table.
part="$out.part"
runs=$(mktemp -d)
trap 'rm -rf "$part" "$runs"' EXIT

scenarios=(nowadays mystic future past)
strategies=(skilled casual idle)
jobs=()
for s in "${scenarios[@]}"; do
  for level in 0 1 2; do
    for strategy in "${strategies[@]}"; do
      games=$seeds; [[ $strategy == idle ]] && games=3
      jobs+=("$s $level $strategy $games")
    done
  done
done
# Four games at a time; each row's games go to a file of their own.
printf '%s\n' "${jobs[@]}" | xargs -P 4 -L 1 bash -c \
  '"$0" --bot "$3" --scenario "$1" --level "$2" --seed 1 --games "$4" >"'"$runs"'/$1-$2-$3" 2>&1 || { cat "'"$runs"'/$1-$2-$3" >&2; exit 255; }' "$game"

# One row from a run's game lines: games, wins, clean wins, then median [min–max] of days,
# kill-speed stars, days stars, nodes, points; and the summary's speed.
row() {
  awk '
    function sorted(a, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    function cell(a, n,   m) { if (n == 0) return "—"; sorted(a, n); m = a[int((n + 1) / 2)]; return (a[1] == a[n]) ? m : m " [" a[1] "–" a[n] "]" }
    / seed [0-9]+: / {
      n++
      won = ($0 ~ /: won/); clean = ($0 ~ /: won,/)
      wins += won; cleans += clean
      match($0, /, [0-9]+ days/); d = substr($0, RSTART + 2, RLENGTH - 7) + 0
      match($0, /kill-speed stars [0-9]/); k = substr($0, RSTART + RLENGTH - 1, 1) + 0
      match($0, /days stars [0-9]/); ds = substr($0, RSTART + RLENGTH - 1, 1) + 0
      match($0, /[0-9]+ nodes/); nodes[n] = substr($0, RSTART, RLENGTH - 6) + 0
      match($0, /[0-9]+ points/); pts[n] = substr($0, RSTART, RLENGTH - 7) + 0
      if (won) { w++; days[w] = d; ks[w] = k; dst[w] = ds }
    }
    /x real time/ { match($0, /\([0-9]+x/); speed = substr($0, RSTART + 1, RLENGTH - 2) }
    END { printf "%d of %d | %d | %s | %s | %s | %s | %s | %sx", wins, n, cleans, cell(days, w), cell(ks, w), cell(dst, w), cell(nodes, n), cell(pts, n), speed }
  ' "$1"
}

{
  echo "# Balance"
  echo
  echo "Made by \`tools/balance/balance.sh\` from \`endfall --bot\` (docs/bot.md): the bot plays the"
  echo "real screens with a player's touches, seeds 1 to $seeds per row (idle: 1 to 3), frames of 0.05 s."
  echo "A game not won within 100 game years (36 500 days) is lost. \"clean\" counts the games won"
  echo "before humanity escaped; a game won after the escape gets 1 + 0 stars. Days and stars are of"
  echo "the games won; each cell is the median, with the range in brackets when the games differ."
  echo "The last column is the bot's speed against real time (the frames' time on a screen over the"
  echo "wall time, four rows at a time on a shared machine)."
  echo
  echo "| scenario | level | strategy | won | clean | days | kill-speed stars | days stars | nodes | points | speed |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
  for s in "${scenarios[@]}"; do
    for level in 0 1 2; do
      for strategy in "${strategies[@]}"; do
        echo "| $s | $level | $strategy | $(row "$runs/$s-$level-$strategy") |"
      done
    done
  done
} >"$part"
mv "$part" "$out"
echo "balance: wrote $out"
