#!/usr/bin/env bash
# The gallery: the game's screens in real states and every window template alone, in English and
# Russian, on a phone (540 x 960) and a tall phone with a notch (1080 x 2280), laid out on one
# contact sheet per language: build/gallery/gallery_en.png and build/gallery/gallery_ru.png; the
# pictures stay in build/gallery/<lang>/<size>/ (the played states in its folder 1_game/).
#
# The played states, each a script of tools/gallery played on the real game:
# - a new player's first game through its windows (new_game.script), and every step of the
#   tutorial as the hand and the messages show it (tutorial.script);
# - a game in progress in each scenario: begun headless by start_a_game.script under the quick
#   tuning of tests/data/tree_script (points gather themselves), then continued from its save on
#   the game's own resources by in_progress.script (planet, tree, kill speed, new achievement);
# - a won game and a game humanity escaped: played headless the same way to a few seconds before
#   their ends (won_begin.script, lost_begin.script), then continued by won.script and lost.script.
# With --check it plays every state headless, in English on the phone, and draws nothing: that the
# scripts still reach their states (build/gallery_check/).
# Needs the release build and the generated content.
set -euo pipefail
cd "$(dirname "$0")/../.."
check=0
[[ ${1:-} == --check ]] && check=1
out_root=build/gallery
langs=(en ru)
sizes=(540x960 1080x2280)
if ((check)); then
  out_root=build/gallery_check
  langs=(en)
  sizes=(540x960)
fi
game=build/release/endfall
sheet=build/release/tools/contact_sheet/contact_sheet
if [[ ! -x $game || ! -x $sheet || ! -f resources/fonts/PTSans/PTC75F.ttf ]]; then
  echo "gallery: build and make the content first: scripts/build.sh release && scripts/content.sh" >&2
  exit 1
fi
jobs=$(( $(nproc) > 4 ? 4 : $(nproc) ))
mapfile -t templates < <(find resources/ui -maxdepth 1 -name '*.xml' -printf '%f\n' | sed 's/\.xml$//' | sort)
scenarios=(nowadays mystic future past)
rm -rf "$out_root"
saves=$out_root/.saves
mkdir -p "$saves"

# begin NAME SCRIPT [SCENARIO]: the beginning of a game, played headless and saved in $saves/NAME.
begin() {
  local save=$saves/$1
  mkdir -p "$save"
  cp tools/gallery/progress.xml "$save/application_data.xml"
  sed "s|SCENARIO|${3:-}|g" "tools/gallery/$2" > "$save.script"
  if ! "$game" --headless --fixed-dt 0.0166 --seed 1 --data-dir "$save" --resources tests/data/tree_script \
    --script "$save.script" > "$save.log" 2>&1; then
    echo "gallery: the game $1 could not begin ($2); the end of $save.log:" >&2
    tail -5 "$save.log" >&2
    exit 1
  fi
}
for scenario in "${scenarios[@]}"; do begin "$scenario" start_a_game.script "$scenario"; done
begin won won_begin.script
begin lost lost_begin.script

shots=()
for lang in "${langs[@]}"; do
  out=$out_root/$lang
  mkdir -p "$out/fonts/PTSans"
  cp resources/fonts/PTSans/PTC75F.ttf "$out/fonts/PTSans/" # the sheet's labels
  for size in "${sizes[@]}"; do
    pictures=$out/$size/1_game
    data=$out/$size/.data
    mkdir -p "$pictures" "$data"
    # The tall phone keeps its top 80 pixels for the notch.
    safe=""
    [[ $size == 1080x2280 ]] && safe="--safe-area 0,0,1080,2200"
    common="--fixed-dt 0.0166 --seed 1 --size $size --lang $lang $safe"
    ((check)) && common="--headless --fixed-dt 0.0166 --seed 1 --lang $lang"
    # play STATE SCRIPT [SAVE]: the script on a data directory of its own (a copy of SAVE's).
    play() {
      mkdir -p "$data/$1"
      [[ -z ${3:-} ]] || cp -r "$saves/$3/." "$data/$1/"
      sed "s|OUT|$pictures|g; s|SCENARIO|$1|g" "tools/gallery/$2" > "$data/$1.script"
      shots+=("$common --data-dir $data/$1 --script $data/$1.script")
    }
    play new new_game.script
    play tutorial tutorial.script
    for scenario in "${scenarios[@]}"; do play "$scenario" in_progress.script "$scenario"; done
    play won won.script won
    play lost lost.script lost
    ((check)) && continue
    for t in "${templates[@]}"; do
      shots+=("--template $t --screenshot $out/$size/$t.png --size $size --lang $lang $safe")
    done
  done
done
failed=0
printf '%s\n' "${shots[@]}" | xargs -P "$jobs" -I{} sh -c "$game {} > /dev/null 2>&1 || { echo 'gallery: failed: {}' >&2; exit 1; }" || failed=1
((check)) && { ((failed)) || echo "gallery: every state reached"; exit $failed; }
for lang in "${langs[@]}"; do
  "$sheet" "$out_root/$lang" "$out_root/gallery_$lang.png" --cell 256 >/dev/null
  echo "gallery: $out_root/gallery_$lang.png"
done
exit $failed
