#!/usr/bin/env bash
# A recorded session played back ends with the same user files; a recording whose files came out
# otherwise, one made by another build, and a data directory holding a player's files are each
# told apart. Usage: replay_round_trip.sh GAME WORK_DIR [SCRIPT]
# A SCRIPT (tests/scripts syntax) is played while recording, with its "# args:" in both runs; the
# played-back session must then also write what its "# expect-log:" lines ask for, and must have
# ended with the saved game the recorded one left.
set -uo pipefail
game=$(realpath -m "$1") work=$(realpath -m "$2") script=${3:+$(realpath -m "$3")}
fail() { echo "replay round trip: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work/data" || fail "cannot make $work"
cd "$(dirname "$0")/.." || fail "no repository root" # the paths of "# args:" start there
header() { sed -n "s/^# $1: *//p" "$script"; }
args=()
[[ -n "$script" ]] && read -r -a args <<<"$(header args | tr '\n' ' ')"

record=(--headless --fixed-dt 0.0166 --seed 11 --data-dir "$work/data" --record "$work/session.rec" "${args[@]}")
if [[ -n "$script" ]]; then record+=(--script "$script"); else record+=(--frames 240); fi
"$game" "${record[@]}" > "$work/record.out" 2>&1 || fail "recording run failed: $(tail -5 "$work/record.out")"
grep -q '^end [0-9]*$' "$work/session.rec" || fail "the recording has no end"

out=$("$game" --headless --replay "$work/session.rec" --data-dir "$work/played" "${args[@]}" 2>&1) ||
  fail "replay failed ($?): $out"
grep -q 'match the recording' <<<"$out" || fail "replay did not say it matches: $out"
if [[ -n "$script" ]]; then
  [[ -e "$work/data/game_data.xml" ]] || fail "the scripted session left no saved game to compare"
  while IFS= read -r pattern; do
    grep -Eq -- "$pattern" "$work/played/endfall.log" || fail "the replay's log has nothing matching \"$pattern\""
  done < <(header expect-log)
fi
for name in application_data.xml game_data.xml; do
  if [[ -e "$work/data/$name" ]]; then
    cmp -s "$work/data/$name" "$work/played/$name" || fail "$name differs between the recorded and the played session"
  elif [[ -e "$work/played/$name" ]]; then
    fail "$name was made only by the replay"
  fi
done

# A recording that ends with a saved game the replay does not make is a difference, exit 4.
sed 's/^digest game_data.xml .*/digest game_data.xml 12 abcdef/' "$work/session.rec" > "$work/changed.rec"
out=$("$game" --headless --replay "$work/changed.rec" --data-dir "$work/changed" "${args[@]}" 2>&1); status=$?
[[ $status -eq 4 ]] || fail "a changed recording exited $status, not 4: $out"
grep -q 'game_data.xml' <<<"$out" || fail "the difference does not name game_data.xml: $out"

# Another build's recording plays, but says it may drift.
sed 's/^version .*/version 0.0.1/' "$work/session.rec" > "$work/old.rec"
out=$("$game" --headless --replay "$work/old.rec" --data-dir "$work/old" "${args[@]}" 2>&1) || fail "an old recording failed to play: $out"
this=$("$game" --version | awk '{print $NF}')
grep -qF "made by endfall 0.0.1 and this is $this: it may not play the same" <<<"$out" ||
  fail "no word on the other build: $out"

# A data directory with a player's progress is never played over.
mkdir -p "$work/player" && echo '<application_data><rank_index>7</rank_index></application_data>' > "$work/player/application_data.xml"
before=$(cat "$work/player/application_data.xml")
out=$("$game" --headless --replay "$work/session.rec" --data-dir "$work/player" "${args[@]}" 2>&1); status=$?
[[ $status -eq 2 ]] || fail "playing into a player's folder exited $status, not 2: $out"
[[ "$(cat "$work/player/application_data.xml")" == "$before" ]] || fail "the player's progress was changed"
echo "replay round trip: fine"
