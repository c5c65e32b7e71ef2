#!/usr/bin/env bash
# A start under a file-size limit (ulimit -f 1: 1024 bytes a file) with a log already past it, a
# progress file past it and the temporaries of saves killed midway: the program removes the
# temporaries and says so, warns once that the log cannot be written, and runs to a normal exit
# with the progress as it was (any save of it fails past the limit instead of killing the game).
# usage: file_size_limit_start.sh GAME HOME_DIR
set -euo pipefail
game=$1 home=$2
data=$home/endfall
rm -rf "$home"
mkdir -p "$data"
{
  printf '<application_data><unlocked_scenarios>nowadays</unlocked_scenarios><language>0</language>'
  printf '<rank_index>3</rank_index><rank_progress>2</rank_progress>'
  for days in $(seq 100 140); do
    printf '<records><days>%s</days><difficulty_level>1</difficulty_level><scenario_name>nowadays</scenario_name></records>' "$days"
  done
  printf '</application_data>\n'
} >"$data/application_data.xml"
cp "$data/application_data.xml" "$home/progress_before.xml"
head -c 3000 /dev/zero | tr '\0' 'x' >"$data/application_data.xml.nOEzbr"
head -c 2000 /dev/zero | tr '\0' 'y' >"$data/game_data.xml.Q1w2E3"
for i in $(seq 40); do echo "info: an earlier run's line $i"; done >"$data/endfall.log"

# The output goes through a pipe to a writer without the limit: a file the game wrote itself would be
# cut at 1024 bytes too.
set +e
XDG_DATA_HOME=$home bash -c 'ulimit -f 1 && exec "$0" --headless --frames 30 --fixed-dt 0.0166' "$game" 2>&1 |
  cat >"$home/out.txt"
status=${PIPESTATUS[0]}
set -e
cat "$home/out.txt"
fail() { echo "file_size_limit_start: $*" >&2; exit 1; }
[[ $status -eq 0 ]] || fail "exit status $status, expected 0"
cmp -s "$data/application_data.xml" "$home/progress_before.xml" || fail "the progress file changed"
leftovers=$(find "$data" -name '*.xml.??????' | grep -v damaged || true)
[[ -z $leftovers ]] || fail "temporaries remain: $leftovers"
grep -q "removed 1 temporary file (3000 bytes) left beside $data/application_data.xml" "$home/out.txt" ||
  fail "no log line for the progress file's temporary"
grep -q "removed 1 temporary file (2000 bytes) left beside $data/game_data.xml" "$home/out.txt" ||
  fail "no log line for the saved game's temporary"
[[ $(grep -c "cannot write the log file $data/endfall.log: File too large" "$home/out.txt") -eq 1 ]] ||
  fail "not exactly one warning about the log file"
grep -q "quit after 30 updates" "$home/out.txt" || fail "the run did not reach its end"
