#!/usr/bin/env bash
# Runs one tests/scripts/*.script on the real program, as docs/scripts.md describes: a fresh data
# directory, headless, fixed frame time, seed 1, from the repository's root (so the paths of
# "# args:" mean what they say), with what its "# needs:" lines ask for, and checks its
# "# expect-log:" patterns in the log and its "# expect-file:" patterns in the data directory's
# files afterwards.
# usage: run_script.sh GAME SCRIPT WORK_DIR
set -euo pipefail
game=$1 script=$2 work=$3
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rm -rf "$work"
mkdir -p "$work/data"
server_pid=
cleanup() { [[ -z $server_pid ]] || kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

header() { sed -n "s/^# $1: *//p" "$2"; }

# play SCRIPT: its own "# args:" and the data directory shared by the scripts it follows; in a
# window under Xvfb when the script needs one, else headless.
windowed=
play() {
  local file=$1 args
  read -r -a args <<<"$(header args "$file" | tr '\n' ' ')"
  if [[ -n $windowed ]]; then
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$game" --fixed-dt 0.0166 --seed 1 --data-dir "$work/data" --script "$file" "${args[@]}"
  else
    "$game" --headless --fixed-dt 0.0166 --seed 1 --data-dir "$work/data" --script "$file" "${args[@]}"
  fi
}

while IFS= read -r need; do
  case $need in
    "the data directory of "*)
      before=tests/scripts/${need#the data directory of }
      echo "run_script: first $before" >&2
      play "$before" || { echo "run_script: $before failed" >&2; exit 1; }
      ;;
    "a local server")
      # The remote configuration answers with the script's "# server answers:" document.
      mkdir -p "$work/www"
      header "server answers" "$script" >"$work/www/config.json"
      python3 -u -m http.server --bind 127.0.0.1 --directory "$work/www" 0 >"$work/server.out" 2>&1 &
      server_pid=$!
      port=
      for _ in $(seq 100); do
        port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/server.out" | head -1)
        [[ -n $port ]] && break
        sleep 0.05
      done
      [[ -n $port ]] || { echo "run_script: the local server did not start" >&2; cat "$work/server.out" >&2; exit 1; }
      export ENDFALL_REMOTE_CONFIG_URL="http://127.0.0.1:$port/config.json"
      ;;
    "a window")
      command -v xvfb-run >/dev/null || { echo "run_script: $script needs xvfb-run (package xvfb)" >&2; exit 1; }
      windowed=1
      ;;
    *) echo "run_script: $script needs \"$need\", which this runner cannot give" >&2; exit 1 ;;
  esac
done < <(header needs "$script")

status=0
play "$script" || status=$?
if [[ $status -ne 0 ]]; then
  echo "run_script: $script exited with $status" >&2
  exit "$status"
fi
while IFS= read -r pattern; do
  if ! grep -Eq -- "$pattern" "$work/data/endfall.log"; then
    echo "run_script: the log of $script has nothing matching \"$pattern\"" >&2
    exit 1
  fi
done < <(header expect-log "$script")
# "# expect-file: FILE REGEX": FILE in the data directory has a line matching REGEX.
while IFS= read -r expectation; do
  file=${expectation%% *} pattern=${expectation#* }
  if [[ ! -f "$work/data/$file" ]] || ! grep -Eq -- "$pattern" "$work/data/$file"; then
    echo "run_script: after $script, $file has nothing matching \"$pattern\"" >&2
    exit 1
  fi
done < <(header expect-file "$script")
echo "run_script: $script passed"
