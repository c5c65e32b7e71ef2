#!/usr/bin/env bash
# Makes every picture of the game from the sources in this folder:
#   build.sh SPRITE_PACK OUT WORK CONTENT
# (OUT receives the pictures; CONTENT is the committed resources folder, read for the trees and texts)
# pictures.list      single pictures: "resource kind source width height [extra]"
# sheets/*.list      sprite sheets, one list per sheet "resources/<path>": "name kind source width height [left bottom right top]"
# icons/<scenario>/  node icons (plus icons/common/) -> sheets sprites/nodes/<scenario> and sprites/news/<scenario>
# achievements       every tree node whose achievement text exists gets a medal with its icon (or its
#                    branch's): sprites/achievements/NODE_KEY, red for disasters and teal for the others;
#                    achievements.list adds "NODE_KEY scenario icon [type]"
# Kinds are those of render_one.sh. Renders run in parallel; the packing follows.
set -euo pipefail
shopt -s nullglob
here="$(cd "$(dirname "$0")" && pwd)"
pack=$1 res=$2 work=$3 content=$4
jobs=$work/jobs.txt
rm -rf "$work" && mkdir -p "$work"
: >"$jobs"
strip() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1"; }
job() { echo "$*" | sed "s/ *$//" >>"$jobs"; } # no trailing blank: xargs -L would join the next line

# Single pictures.
strip "$here/pictures.list" | while read -r out kind src w h extra; do
  job "$kind $here/$src $res/$out.png $w $h ${extra:-}"
done

# Hand-listed sheets.
for list in "$here"/sheets/*.list; do
  sheet=$(basename "$list" .list)
  mkdir -p "$work/sheets/$sheet"
  : >"$work/sheets/$sheet/pack.list"
  strip "$list" | while read -r name kind src w h rest; do
    job "$kind $here/$src $work/sheets/$sheet/$name.png $w $h"
    echo "$name $name.png $rest" >>"$work/sheets/$sheet/pack.list"
  done
done

# Node icons and news pictures of each scenario: its own icons and the common ones.
for dir in "$here"/icons/*/; do
  scenario=$(basename "$dir")
  [[ $scenario == common ]] && continue
  for kind in nodes news; do mkdir -p "$work/$kind/$scenario"; : >"$work/$kind/$scenario/pack.list"; done
  for icon in "$dir"*.svg "$here"/icons/common/*.svg; do
    name=$(basename "$icon" .svg)
    job "icon $icon $work/nodes/$scenario/$name.png 128 128"
    job "news $icon $work/news/$scenario/$name.png 256 256 $scenario"
    echo "$name $name.png" >>"$work/nodes/$scenario/pack.list"
    echo "$name $name.png" >>"$work/news/$scenario/pack.list"
  done
done

# Achievement medals of the nodes worth celebrating: those with an achievement text.
texts=$content/localization/data.csv
: >"$work/medals.list"
for dir in "$here"/icons/*/; do
  scenario=$(basename "$dir")
  tree=$content/scenarios/$scenario/tree.xml
  [[ -f $tree && -f $texts ]] || continue
  awk -f "$here/achievements.awk" "$tree" | while read -r key icon type; do
    if grep -Eq "^\"?ACHIEVEMENT_([A-Z]+_)?${key}\"?," "$texts"; then echo "$key $scenario $icon $type" >>"$work/medals.list"; fi
  done
done
strip "$here/achievements.list" >>"$work/medals.list"
sort -u -k1,1 "$work/medals.list" | while read -r key scenario icon type; do
  src=$here/icons/$scenario/$icon.svg
  [[ -f $src ]] || src=$here/icons/common/$icon.svg
  [[ -f $src ]] || { echo "art: achievements.list: no icon $icon for $key" >&2; exit 1; }
  job "medal $src $res/sprites/achievements/$key.png 192 192 ${type:-disaster}"
done

xargs -r -P "$(nproc)" -L 1 "$here/render_one.sh" <"$jobs"

for list in "$work"/sheets/*/pack.list; do
  sheet=$(basename "$(dirname "$list")")
  "$pack" "$list" "$res/sprites/$sheet"
done
for list in "$work"/nodes/*/pack.list "$work"/news/*/pack.list; do
  scenario=$(basename "$(dirname "$list")")
  kind=$(basename "$(dirname "$(dirname "$list")")")
  "$pack" "$list" "$res/sprites/$kind/$scenario"
done
