#!/usr/bin/env bash
# Renders the screens of the game's menus and flows (start menu, settings, language, about, the
# scenario list, intro, game menu, warnings, lock window) in English and Russian, upright at
# 540x960, on a 1080x2280 phone with a notch, and in a landscape window, into
# build/release/flow_screens/<lang>-<shape>/. Look at them; they are not committed.
# usage: tools/flow_screens/flow_screens.sh   (after scripts/build.sh release and scripts/content.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=$root/build/release/endfall
out=$root/build/release/flow_screens
[[ -x $game ]] || { echo "flow_screens: build the release first (scripts/build.sh release)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"

# The lock's message comes from a local server, as the remote configuration would give it.
www=$out/www
mkdir -p "$www"
cat >"$www/config.json" <<'JSON'
{"locked": true, "lock_message": "This world is closed for maintenance. The end of the world will resume shortly; thank you for your patience."}
JSON
python3 -u -m http.server --bind 127.0.0.1 --directory "$www" 0 >"$out/server.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$out/server.out" | head -1)
  [[ -n $port ]] && break
  sleep 0.05
done
[[ -n $port ]] || { echo "flow_screens: the local server did not start" >&2; exit 1; }

shapes=("portrait:--size 540x960" "notch:--size 1080x2280 --safe-area 0,80,1080,2060" "landscape:--size 1280x720")
failed=0
for lang in en ru; do
  for shape in "${shapes[@]}"; do
    name=${shape%%:*}
    read -r -a size <<<"${shape#*:}"
    dir=$out/$lang-$name
    mkdir -p "$dir"
    for script in menus lock; do
      url=
      [[ $script == lock ]] && url="http://127.0.0.1:$port/config.json"
      if ! (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ENDFALL_REMOTE_CONFIG_URL=$url \
            "$game" --resources "$root/resources" --data-dir "$dir/data-$script" --fixed-dt 0.0166 --seed 1 \
            --lang "$lang" "${size[@]}" --script "$root/tools/flow_screens/$script.script" >"$dir/$script.log" 2>&1); then
        echo "flow_screens: $lang $name $script failed; see $dir/$script.log" >&2
        failed=1
      fi
    done
  done
done
ls "$out"/*/*.png | sed "s|^$root/||"
exit $failed
