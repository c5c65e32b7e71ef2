#!/usr/bin/env bash
# Configures and builds one preset (release or asan); shared by ./play and ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
export CCACHE_BASEDIR="$PWD"
if [[ ! -f "build/$preset/build.ninja" ]]; then
  cmake --preset "$preset" >/dev/null
fi
# Quiet when there is nothing to build: ./play runs this before every start.
cmake --build --preset "$preset" | { grep -Ev '^(ninja: no work to do\.|\[[0-9]+/[0-9]+\] Re-checking globbed directories\.\.\.)$' || true; }
