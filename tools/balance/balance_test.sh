#!/usr/bin/env bash
# balance.sh when a simulation fails (here: no resources to simulate): it fails, and the table of
# the last good run stays as it was, with nothing left beside it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "balance_test: $*" >&2; exit 1; }
[[ -x $here/../../build/release/endfall ]] || fail "no build/release/endfall to run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/resources"
echo "the table of the last good run" >"$work/balance.md"
if ENDFALL_RESOURCES="$work/resources" "$here/balance.sh" "$work/balance.md" >/dev/null 2>&1; then
  fail "a run without resources succeeded"
fi
[[ $(cat "$work/balance.md") == "the table of the last good run" ]] || fail "a failed run overwrote the table"
[[ $(ls "$work") == $'balance.md\nresources' ]] || fail "a failed run left files behind: $(ls "$work" | tr '\n' ' ')"
echo "balance_test: a failed run keeps the table"
