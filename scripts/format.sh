#!/usr/bin/env bash
# Lays out the C++ sources as .clang-format says. With --check it changes nothing: it lists the
# files whose layout differs and exits 1 when there are any. Files may be named; by default every
# .cpp and .hpp that git knows, except the test data.
# usage: scripts/format.sh [--check] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 2; }
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp' ':!:tests/data/**')
fi
if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 20 clang-format -i --style=file
  exit 0
fi
differ=()
for file in "${files[@]}"; do
  clang-format --style=file "$file" | cmp -s - "$file" || differ+=("$file")
done
if [[ ${#differ[@]} -gt 0 ]]; then
  printf 'format: %s is not laid out as .clang-format says\n' "${differ[@]}" >&2
  echo "format: ${#differ[@]} of ${#files[@]} files differ; scripts/format.sh lays them out" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
