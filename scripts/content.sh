#!/usr/bin/env bash
# Puts the content that is made rather than written into resources/ (never committed):
# the font from Debian's fonts-paratype, then whatever the generators in tools/ make.
set -euo pipefail
cd "$(dirname "$0")/.."
font_dir=resources/fonts/PTSans
if [[ ! -f "$font_dir/PTC75F.ttf" ]]; then
  src=$(dpkg -L fonts-paratype 2>/dev/null | grep -m1 '/PTC75F\.ttf$' || true)
  [[ -n "$src" ]] || { echo "content: PTC75F.ttf not found; is fonts-paratype installed?" >&2; exit 1; }
  mkdir -p "$font_dir"
  cp "$src" "$font_dir/PTC75F.ttf"
fi
