#!/usr/bin/env bash
# Puts the content that is made rather than written into resources/ (never committed):
# the font from Debian's fonts-paratype, the pictures (tools/art) and the sounds and music (tools/synth).
# Each generator runs only when its sources changed since the last run (a stamp keyed on them);
# it writes into a fresh staging folder, and only the files of its previous run are replaced.
set -euo pipefail
# Everything this prints is a report for the person building: stderr, so the game's own output
# (./play --simulate, --check-content) stays the game's.
exec 1>&2
cd "$(dirname "$0")/.."
font_dir=resources/fonts/PTSans
if [[ ! -f "$font_dir/PTC75F.ttf" ]]; then
  src=$(dpkg -L fonts-paratype 2>/dev/null | grep -m1 '/PTC75F\.ttf$' || true)
  [[ -n "$src" ]] || { echo "content: PTC75F.ttf not found; is fonts-paratype installed?" >&2; exit 1; }
  mkdir -p "$font_dir"
  cp "$src" "$font_dir/PTC75F.ttf"
fi

tools=build/release/tools
work=build/content

# all_present LIST: every file named in LIST (paths under resources/) is there.
all_present() {
  local f
  while IFS= read -r f; do [[ -f "resources/$f" ]] || return 1; done <"$1"
}

# generate NAME COMMAND... : runs COMMAND with $out as its output folder when the sources of NAME
# changed, then swaps its files into resources/ (listed in resources/.NAME.files).
generate() {
  local name=$1; shift
  local stamp=resources/.$name.stamp files=resources/.$name.files
  local key
  key=$(find "${sources[@]}" -type f -print0 | sort -z | xargs -0 sha1sum | sha1sum | cut -d' ' -f1)
  if [[ -f $stamp && $(cat "$stamp") == "$key" && -f $files ]] && all_present "$files"; then return 0; fi
  out=$work/$name/out
  rm -rf "$work/$name" && mkdir -p "$out"
  local started=$SECONDS
  "$@"
  # From here resources/ is half old, half new until the stamp is written again: a run cut short
  # must not leave the old stamp to vouch for it.
  rm -f "$stamp"
  if [[ -f $files ]]; then
    while IFS= read -r f; do rm -f "resources/$f"; done <"$files"
  fi
  (cd "$out" && find . -type f | sed 's|^\./||' | sort) >"$files.new"
  cp -r "$out"/. resources/
  mv "$files.new" "$files"
  echo "$key" >"$stamp"
  echo "content: $name made in $((SECONDS - started)) s ($(wc -l <"$files") files)"
}

command -v rsvg-convert >/dev/null || { echo "content: rsvg-convert not found; install librsvg2-bin (scripts/setup.sh)" >&2; exit 1; }
for tool in sprite_pack/sprite_pack synth/synth; do
  [[ -x $tools/$tool ]] || { echo "content: $tools/$tool is missing; run scripts/build.sh release first" >&2; exit 1; }
done
# The medals follow the trees and the achievement texts, so those are sources of the pictures too.
sources=(tools/art tools/sprite_pack scripts/content.sh)
for extra in resources/scenarios resources/localization; do [[ -e $extra ]] && sources+=("$extra"); done
generate pictures bash -c 'tools/art/build.sh "$0" "$1" "$2" resources' "$tools/sprite_pack/sprite_pack" "$work/pictures/out" "$work/pictures/tmp"
sources=(tools/synth scripts/content.sh)
generate sounds bash -c '"$0" render-all "$1" --report "$2"' "$tools/synth/synth" "$work/sounds/out" "$work/sounds/measures.txt"

# The planet's pictures from their generator (tools/planet_textures), remade when it changes.
planet_tool=build/release/tools/planet_textures/planet_textures
if [[ -x "$planet_tool" ]]; then
  if [[ ! -f resources/planet/sky.rgba || "$planet_tool" -nt resources/planet/sky.rgba ]]; then
    "$planet_tool" --seed 20261224 --out resources/planet
  fi
else
  echo "content: $planet_tool is not built yet (scripts/build.sh release); the planet shows the fallback picture" >&2
fi
