#!/usr/bin/env bash
# Rebuilds tree_layout and writes the trees and the text table from content/ (only what changed).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset release --target tree_layout >/dev/null
build/release/tools/tree_layout/tree_layout write content resources
