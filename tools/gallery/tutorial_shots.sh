#!/usr/bin/env bash
# The tutorial's steps as a player sees them (tools/gallery/tutorial.script): the hand and the
# messages of a new player's first game, in English and Russian, on a phone (540 x 960), a tall
# phone with a notch (1080 x 2280) and a landscape window (1280 x 720). The pictures go to
# build/gallery/<lang>/<size>/tutorial_*.png (or under the folder given). Needs the release build
# and the generated content; draws in a window, under Xvfb when there is no display.
# usage: tools/gallery/tutorial_shots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/release/endfall
out_root=${1:-build/gallery}
if [[ ! -x $game || ! -f resources/fonts/PTSans/PTC75F.ttf ]]; then
  echo "tutorial_shots: build and make the content first: scripts/build.sh release && scripts/content.sh" >&2
  exit 1
fi
run=()
if [[ -z ${DISPLAY:-} ]]; then
  command -v xvfb-run >/dev/null || { echo "tutorial_shots: no display and no xvfb-run (package xvfb)" >&2; exit 1; }
  run=(xvfb-run -a -s "-screen 0 1280x2400x24")
fi
failed=0
for lang in en ru; do
  for size in 540x960 1080x2280 1280x720; do
    out=$out_root/$lang/$size
    mkdir -p "$out"
    rm -f "$out"/tutorial_*.png
    # The tall phone keeps its top 80 pixels for the notch.
    safe=()
    [[ $size == 1080x2280 ]] && safe=(--safe-area 0,0,1080,2200)
    data=$(mktemp -d)
    sed "s|OUT|$out|" tools/gallery/tutorial.script >"$data/tutorial.script"
    if ! env -u SDL_VIDEODRIVER "${run[@]}" "$game" --fixed-dt 0.0166 --seed 1 --data-dir "$data" \
      --script "$data/tutorial.script" --size "$size" --lang "$lang" "${safe[@]}" >"$data/out.txt" 2>&1; then
      echo "tutorial_shots: $lang $size failed:" >&2
      tail -5 "$data/out.txt" >&2
      failed=1
    fi
    rm -rf "$data"
    echo "tutorial_shots: $out ($(ls "$out"/tutorial_*.png 2>/dev/null | wc -l) pictures)"
  done
done
exit $failed
