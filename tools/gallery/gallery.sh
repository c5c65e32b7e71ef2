#!/usr/bin/env bash
# The gallery: every window of the game alone, the planet screen, and a new game played through
# its windows (tools/gallery/new_game.script), in English and Russian, on a phone (540 x 960) and a
# tall phone with a notch (1080 x 2280), laid out on one contact sheet per language:
# build/gallery/gallery_en.png and build/gallery/gallery_ru.png; the pictures stay in
# build/gallery/<lang>/<size>/. Needs the release build and the generated content.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/release/endfall
sheet=build/release/tools/contact_sheet/contact_sheet
if [[ ! -x $game || ! -x $sheet || ! -f resources/fonts/PTSans/PTC75F.ttf ]]; then
  echo "gallery: build and make the content first: scripts/build.sh release && scripts/content.sh" >&2
  exit 1
fi
jobs=$(( $(nproc) > 4 ? 4 : $(nproc) ))
mapfile -t templates < <(find resources/ui -maxdepth 1 -name '*.xml' -printf '%f\n' | sed 's/\.xml$//' | sort)
shots=()
for lang in en ru; do
  out=build/gallery/$lang
  rm -rf "$out"
  mkdir -p "$out/fonts/PTSans"
  cp resources/fonts/PTSans/PTC75F.ttf "$out/fonts/PTSans/" # the sheet's labels
  for size in 540x960 1080x2280; do
    mkdir -p "$out/$size"
    # The tall phone keeps its top 80 pixels for the notch.
    safe=""
    [[ $size == 1080x2280 ]] && safe="--safe-area 0,0,1080,2200"
    shots+=("--screenshot $out/$size/planet.png --frames 30 --size $size --lang $lang $safe")
    # A real game on a data directory of its own, its windows written as the script reaches them.
    mkdir -p "$out/$size/.data"
    sed "s|OUT|$out/$size|" tools/gallery/new_game.script > "$out/$size/.data/new_game.script"
    shots+=("--fixed-dt 0.0166 --seed 1 --data-dir $out/$size/.data --script $out/$size/.data/new_game.script --size $size --lang $lang $safe")
    for t in "${templates[@]}"; do
      shots+=("--template $t --screenshot $out/$size/$t.png --size $size --lang $lang $safe")
    done
  done
done
failed=0
printf '%s\n' "${shots[@]}" | xargs -P "$jobs" -I{} sh -c "$game {} > /dev/null 2>&1 || echo 'gallery: failed: {}' >&2" || failed=1
for lang in en ru; do
  "$sheet" "build/gallery/$lang" "build/gallery/gallery_$lang.png" --cell 256 >/dev/null
  echo "gallery: build/gallery/gallery_$lang.png"
done
exit $failed
