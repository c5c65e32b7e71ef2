#!/usr/bin/env bash
# Balance table: runs `endfall --simulate` for fixed purchase orders of every scenario at levels 0,
# 1 and 2 and writes docs/balance.md. --simulate buys everything at the start and gathers no
# points, so this is the upper bound of a purchase order; the escape timer runs from the first second.
# usage: tools/balance/balance.sh [OUT.md]   (after scripts/build.sh release)
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/release/endfall
out=${1:-docs/balance.md}
[[ -x $game ]] || { echo "balance: build first (scripts/build.sh release)" >&2; exit 1; }
# Written aside and moved into place at the end: a run that fails halfway keeps the last table.
part="$out.part"
trap 'rm -f "$part"' EXIT

# scenario|order name|keys
orders=(
  "nowadays|lone head|T1B1_PANDEMIC"
  "nowadays|head and option|T1B1_PANDEMIC,T1B1_AIRBORNE"
  "nowadays|full branch|T1B1_PANDEMIC,T1B1_AIRBORNE,T1B1_HOLIDAY_SEASON"
  "nowadays|full branch, distrust, fake news|T1B1_PANDEMIC,T1B1_AIRBORNE,T1B1_HOLIDAY_SEASON,T1R_DISTRUST,T1R_FAKE_NEWS"
  "nowadays|two full branches|T1B1_PANDEMIC,T1B1_AIRBORNE,T1B1_HOLIDAY_SEASON,T1B4_RESTLESS_EARTH,T1B4_ASTEROID,T1B4_IMPACT_WINTER"
  "mystic|lone head|T2B1_CURSE"
  "mystic|head and option|T2B1_CURSE,T2B1_EVIL_EYE"
  "mystic|full branch|T2B1_CURSE,T2B1_EVIL_EYE,T2B1_WITHERING"
  "mystic|two full branches|T2B1_CURSE,T2B1_EVIL_EYE,T2B1_WITHERING,T2B3_DEMONS,T2B3_OPEN_GATES,T2B3_LEGIONS"
  "future|lone head|T3B1_MACHINES"
  "future|head and option|T3B1_MACHINES,T3B1_ROGUE_AI"
  "future|full branch|T3B1_MACHINES,T3B1_ROGUE_AI,T3B1_DRONE_SWARMS"
  "future|two full branches|T3B1_MACHINES,T3B1_ROGUE_AI,T3B1_DRONE_SWARMS,T3B2_BIOLAB,T3B2_GENE_DRIVE,T3B2_HUNGRY_WHEAT"
  "past|lone head|T4B1_FAMINE"
  "past|head and option|T4B1_FAMINE,T4B1_BLIGHT"
  "past|full branch|T4B1_FAMINE,T4B1_BLIGHT,T4B1_BREAD_RIOTS"
  "past|two full branches|T4B1_FAMINE,T4B1_BLIGHT,T4B1_BREAD_RIOTS,T4B2_PLAGUE,T4B2_SHIP_RATS,T4B2_BLACK_DEATH"
)

# Star bounds of a won game: kill speed low and high (people per second), days low and high.
bounds() {
  case $1 in
    nowadays|mystic) echo "100000000 170000000 3420 3960" ;;
    future) echo "180000000 230000000 3240 3779" ;;
    past) echo "12000000 17000000 2700 3060" ;;
  esac
}

{
  echo "# Balance"
  echo
  echo "Made by \`tools/balance/balance.sh\` from \`endfall --simulate\` (seed 1, dt 1/60 s, at most 600 s"
  echo "of game time). The simulation buys every node of an order at the first second and gathers no"
  echo "points, so a real player, who buys one node at a time, is slower than these rows. A bot that"
  echo "plays the real screens comes later."
  echo
  echo "Humanity escapes 120 s (nowadays, mystic) or 114 s (future, past) of game time after the"
  echo "killing starts. Stars as the victory gives them: kill speed against the scenario's bounds,"
  echo "days against its days bounds; a game won after the escape gets 1 and 0."
  echo
  echo "With these numbers, at level 1 in every scenario a lone branch head loses to the escape and"
  echo "a whole branch (head, option, last node) wins cleanly; \`tests/content/balance_test.cpp\` holds it."
  echo
  echo "| scenario | purchases | nodes bought, in order |"
  echo "|---|---|---|"
  for row in "${orders[@]}"; do
    IFS='|' read -r scenario name keys <<<"$row"
    echo "| $scenario | $name | ${keys//,/, } |"
  done
  echo
  echo "| scenario | level | purchases | points | result | days | kill speed (people/s) | stars (speed + days) |"
  echo "|---|---|---|---|---|---|---|---|"
  for row in "${orders[@]}"; do
    IFS='|' read -r scenario name keys <<<"$row"
    read -r klow khigh dlow dhigh <<<"$(bounds "$scenario")"
    for level in 0 1 2; do
      text=$("$game" --simulate "$scenario" --level "$level" --buy "$keys" --seed 1 --seconds 600)
      points=$(sed -n 's/^points spent \([0-9]*\)$/\1/p' <<<"$text")
      speed=$(awk '$NF=="start" {print $(NF-2)}' <<<"$text")
      result=$(grep '^result:' <<<"$text")
      if [[ $result == *"win after"* ]]; then
        days=$(sed -n 's/^result: win after \([0-9.]*\) days.*/\1/p' <<<"$result")
        if [[ $result == *"humanity escaped first"* ]]; then
          verdict="lost: won only after the escape"; stars="1 + 0"
        else
          verdict="**won**"
          ks=2; (( speed <= klow )) && ks=1; (( speed >= khigh )) && ks=3
          d=${days%.*}; ds=2; (( d <= dlow )) && ds=3; (( d >= dhigh )) && ds=1
          stars="$ks + $ds"
        fi
      else
        days="—"; verdict="lost: humanity escaped"; stars="—"
      fi
      echo "| $scenario | $level | $name | $points | $verdict | $days | $speed | $stars |"
    done
  done
} >"$part"
mv "$part" "$out"
echo "balance: wrote $out"
