#!/usr/bin/env bash
# libFuzzer runs (AddressSanitizer + UndefinedBehaviorSanitizer) of the readers of outside input:
# saves and progress, trees, the localisation CSV, remote-config documents, sound clips, window
# templates and the scene file, sprite lists, pictures. Needs clang-14 and libclang-rt-14-dev.
# usage: scripts/fuzz.sh [SECONDS per target, default 60] [TARGET...]
#        scripts/fuzz.sh --smoke [SECONDS per target, default 3]   (./test: every target, committed seeds only)
# targets: save tree csv remote_config clip sprites png template
# Seeds: tools/fuzz/corpus/<target>/ (small, committed), the shipped trees and table, the template
# corpus tests/data/template_corpus/ui. A long run keeps what it finds in build/fuzz/corpus/<target>;
# findings are left as build/fuzz/findings/<target>/crash-* (or oom-*, timeout-*); rerun one with
# build/fuzz/tools/fuzz/fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
all=(save tree csv remote_config clip sprites png template)
smoke=false
if [[ ${1:-} == --smoke ]]; then
  smoke=true
  shift
  seconds=${1:-3}
  targets=("${all[@]}")
else
  seconds=${1:-60}
  shift || true
  targets=("$@")
  [[ ${#targets[@]} -gt 0 ]] || targets=("${all[@]}")
fi
build=build/fuzz
# Warnings are not errors here: the gcc builds hold the line on warnings, this build finds faults.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DENDFALL_WARNINGS_AS_ERRORS=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
ninja -C $build "${targets[@]/#/fuzz_}" >$build/ninja.log 2>&1 || { tail -30 $build/ninja.log; exit 1; }

# Numbers at the edges of their types, which random mutation rarely reaches.
printf '"2147483647"\n"-2147483648"\n"9223372036854775807"\n"-9223372036854775808"\n"3.4e38"\n"1e10"\n"nan"\n"inf"\n' >$build/edges.dict

seeds_of() {
  case $1 in
    tree) echo tools/fuzz/corpus/tree resources/scenarios/nowadays ;;
    csv) echo tools/fuzz/corpus/csv resources/localization ;;
    template) echo tests/data/template_corpus/ui ;;
    *) echo tools/fuzz/corpus/$1 ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  findings=$build/findings/$target
  # A smoke run starts from the committed seeds alone and keeps nothing it finds.
  if $smoke; then corpus=$build/smoke/$target; rm -rf "$corpus"; else corpus=$build/corpus/$target; fi
  mkdir -p "$corpus" "$findings"
  dict=$build/edges.dict options=()
  # The smoke's mutations are the same every run, so ./test does not pass or fail by chance.
  $smoke && options=(-seed=1)
  if [[ $target == template ]]; then
    dict=tools/fuzz_templates/templates.dict
    export FUZZ_RESOURCES=$PWD/tests/data/template_corpus
  fi
  # shellcheck disable=SC2046
  if "$build/tools/fuzz/fuzz_$target" "${options[@]}" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=8192 -dict="$dict" -artifact_prefix="$findings/" "$corpus" $(seeds_of "$target") \
      >"$build/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -Eo 'Done [0-9]+ runs' "$build/$target.log" | tail -1 || echo done) in ${seconds}s"
  else
    echo "fuzz: $target FOUND a fault; see $build/$target.log and $findings/" >&2
    tail -20 "$build/$target.log" >&2
    status=1
  fi
done
exit $status
