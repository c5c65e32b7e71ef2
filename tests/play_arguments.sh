#!/usr/bin/env bash
# ./play from another working directory hands its arguments to the game unchanged: a relative
# --data-dir lands where the caller is, not in the repository.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
name=play_arguments_data_$$
trap 'rm -rf "$work" "${repo:?}/$name"' EXIT
cd "$work"
status=0
out=$(SDL_AUDIODRIVER=dummy "$repo/play" --headless --frames 3 --fixed-dt 0.02 --data-dir "$name" 2>&1) || status=$?
if [[ $status -ne 0 ]]; then echo "FAIL: ./play exited $status: $out"; exit 1; fi
if [[ ! -f "$work/$name/endfall.log" ]]; then
  echo "FAIL: no $name/endfall.log in the caller's directory ($( [[ -d "$repo/$name" ]] && echo "it went into the repository"))"
  exit 1
fi
grep -q "quit after 3 updates" "$work/$name/endfall.log" || { echo "FAIL: the run did not quit after 3 frames"; exit 1; }
echo "ok ./play passes its arguments through from the caller's directory"
