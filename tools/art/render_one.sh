#!/usr/bin/env bash
# Renders one picture: render_one.sh KIND SOURCE OUT.png WIDTH [HEIGHT] [EXTRA]
#   full   SOURCE is a whole SVG
#   icon   SOURCE is an icon fragment, wrapped in templates/icon.svg
#   sin    SOURCE is a glyph fragment, set on a glowing marker of colour EXTRA
#   medal  SOURCE is an icon fragment, set on an achievement medal: red enamel for a disaster (EXTRA
#          "disaster" or empty), teal for a precondition or escape node
#   news   SOURCE is an icon fragment, set in a news picture of scenario EXTRA
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
kind=$1 src=$2 out=$3 width=$4 height=${5:-$4} extra=${6:-}
mkdir -p "$(dirname "$out")"
wrap() { # template fragment: the template with the fragment in place of <!--CONTENT-->
  sed -e "/<!--CONTENT-->/r $2" -e '/<!--CONTENT-->/d' -e "s|@EXTRA@|$extra|g" "$here/templates/$1.svg"
}
case $kind in
  full) rsvg-convert -w "$width" -h "$height" -o "$out" "$src" ;;
  icon|sin) wrap "$kind" "$src" | rsvg-convert -w "$width" -h "$height" -o "$out" ;;
  medal) # enamel light, dark, edge; ribbon fill, edge
    case ${extra:-disaster} in
      disaster) colours="d8605c 5a1816 2a0808 009ca8 00464c" ;;
      precondition|escape) colours="2cc4d0 00474e 002226 b74341 4a1414" ;;
      *) echo "render_one: no medal for node type $extra" >&2; exit 2 ;;
    esac
    read -r light dark edge ribbon ribbon_edge <<<"$colours"
    wrap medal "$src" | sed -e "s/@LIGHT@/$light/g" -e "s/@DARK@/$dark/g" -e "s/@EDGE@/$edge/g" \
      -e "s/@RIBBON@/$ribbon/g" -e "s/@RIBBON_EDGE@/$ribbon_edge/g" | rsvg-convert -w "$width" -h "$height" -o "$out" ;;
  news) # sky colours per scenario: top, middle, horizon glow
    case $extra in
      nowadays) colours="0a1428 1d2440 b74341" ;;
      mystic)   colours="0e0820 2a1640 7a2e8a" ;;
      future)   colours="03101a 06303c 009ca8" ;;
      past)     colours="140c08 3a2010 b8682a" ;;
      *) echo "render_one: no sky for scenario $extra" >&2; exit 2 ;;
    esac
    read -r top mid glow <<<"$colours"
    wrap news "$src" | sed -e "/<!--SKYLINE-->/r $here/templates/skyline_$extra.svg" -e '/<!--SKYLINE-->/d' |
      sed -e "s/@TOP@/$top/g" -e "s/@MID@/$mid/g" -e "s/@GLOW@/$glow/g" | rsvg-convert -w "$width" -h "$height" -o "$out" ;;
  *) echo "render_one: unknown kind $kind" >&2; exit 2 ;;
esac
