#!/usr/bin/env bash
# scripts/format.sh in a small repository of its own: --check names a file laid out otherwise and
# changes nothing, the plain run lays it out, and then --check passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src" "$work/tests/data"
cp "$root/scripts/format.sh" "$work/scripts/"
cp "$root/.clang-format" "$work/"
printf 'int twice(int x) { return 2 * x; }\n' >"$work/src/loose.cpp"
printf 'int twice(int x)\n{\n    return 2 * x;\n}\n' >"$work/src/tidy.cpp"
printf 'int   data(  ) {return 0;}\n' >"$work/tests/data/sample.cpp"
cd "$work"
git init -q && git add -A
fail() { echo "format_script: $*" >&2; exit 1; }

if out=$(scripts/format.sh --check 2>&1); then fail "--check passed on src/loose.cpp"; fi
grep -q "src/loose.cpp is not laid out" <<<"$out" || fail "--check did not name src/loose.cpp: $out"
! grep -q "tidy.cpp\|sample.cpp" <<<"$out" || fail "--check named a file it should not: $out"
grep -q "1 of 2 files differ" <<<"$out" || fail "--check counted wrong: $out"
[[ "$(cat src/loose.cpp)" == 'int twice(int x) { return 2 * x; }' ]] || fail "--check changed src/loose.cpp"

scripts/format.sh
[[ "$(cat src/loose.cpp)" == "$(cat src/tidy.cpp)" ]] || fail "the layout differs from the tidy file: $(cat src/loose.cpp)"
[[ "$(cat tests/data/sample.cpp)" == 'int   data(  ) {return 0;}' ]] || fail "test data was laid out"
scripts/format.sh --check >/dev/null || fail "--check fails after the layout"
scripts/format.sh --check src/tidy.cpp >/dev/null || fail "--check of a named tidy file fails"
echo "format_script: ok"
