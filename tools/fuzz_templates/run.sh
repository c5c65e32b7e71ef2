#!/usr/bin/env bash
# Builds the template reader's fuzzer (tests/scene/template_fuzz.cpp) with clang, libFuzzer, ASan
# and UBSan, and runs it for a bounded time from the fixed corpus. New inputs go to
# build/fuzz/templates/, failures to build/fuzz/crashes/; a failure worth keeping is copied into
# tests/data/template_corpus/ui/ so the corpus test replays it from then on.
# usage: tools/fuzz_templates/run.sh [seconds]   (needs clang and libclang-rt-14-dev)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/templates" "$out/crashes"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -DENDFALL_FUZZING -Isrc -Itests)
clang++ "${flags[@]}" tests/scene/template_fuzz.cpp src/engine/scene/*.cpp src/engine/res/resources.cpp \
  src/engine/device/log.cpp src/engine/device/files.cpp src/engine/device/game_names.cpp -lpugixml -o "$out/fuzz_templates"
corpus=tests/data/template_corpus
FUZZ_RESOURCES=$PWD/$corpus "$out/fuzz_templates" -max_total_time="$seconds" -max_len=4096 \
  -dict=tools/fuzz_templates/templates.dict -artifact_prefix="$out/crashes/" "$out/templates" "$corpus/ui"
