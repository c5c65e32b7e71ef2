#!/usr/bin/env bash
# Configures and builds one preset (release or asan); shared by ./play and ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
export CCACHE_BASEDIR="$PWD"
if [[ ! -f "build/$preset/build.ninja" ]]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset"
