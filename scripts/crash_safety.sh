#!/usr/bin/env bash
# The long crash-safety run: a child saving the progress and the play-through in a loop is killed
# with SIGKILL at random moments, 1,000 times by default (./test does 200), and after every kill
# both files must parse and hold the last save or the one being written, with no temporary left
# after the next start. Uses the release build's test program (scripts/build.sh release).
# usage: scripts/crash_safety.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
scripts/build.sh release >/dev/null
start=$(date +%s%N)
ENDFALL_CRASH_KILLS=$kills ENDFALL_RESOURCES=$PWD/resources build/release/tests/test_progress \
  --gtest_filter='crash_safety.*' --gtest_brief=1
echo "crash_safety: $kills kills in $(( ($(date +%s%N) - start) / 1000000 )) ms"
