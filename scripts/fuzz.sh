#!/usr/bin/env bash
# Short libFuzzer runs (AddressSanitizer + UndefinedBehaviorSanitizer) of the readers of outside
# input: saves and progress, trees, the localisation CSV, remote-config documents, sound clips.
# Needs clang-14 and libclang-rt-14-dev. Not part of ./test: a run takes minutes, not seconds.
# usage: scripts/fuzz.sh [SECONDS per target, default 60] [TARGET...]   (targets: save tree csv remote_config clip)
# Findings are left as build/fuzz/findings/<target>/crash-* (or oom-*, timeout-*); rerun one with
# build/fuzz/tools/fuzz/fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(save tree csv remote_config clip)
build=build/fuzz
if [[ ! -f $build/build.ninja ]]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
fi
ninja -C $build "${targets[@]/#/fuzz_}"

# Seeds: the shipped content where there is some, small hand-made documents otherwise.
seeds=$build/seeds
mkdir -p $seeds/save $seeds/tree $seeds/csv $seeds/remote_config $seeds/clip
cp resources/scenarios/*/tree.xml $seeds/tree/ 2>/dev/null || true
cp resources/localization/*.csv $seeds/csv/ 2>/dev/null || true
[[ -d resources/sounds ]] && find resources/sounds -maxdepth 1 -name "*.ogg" -size -40k | head -3 | xargs -r cp -t $seeds/clip/
cat >$seeds/save/game_data.xml <<'XML'
<game_data><m_scenario_name>nowadays</m_scenario_name><m_days>12.5</m_days><m_day>28</m_day>
<m_escape_start_percentage>30</m_escape_start_percentage><m_month>2</m_month><m_year>2024</m_year>
<m_population>900000000</m_population><m_initial_population>1000000000</m_initial_population>
<m_escape_time>3</m_escape_time><m_num_points>7</m_num_points>
<m_disasters><m_name>T1B1_X</m_name><m_kill_speed>0.5</m_kill_speed></m_disasters>
<m_news message="NEWS_NOWADAYS_L0_1" level="0"/><m_escape_duration>10</m_escape_duration>
<m_escape_speed_reduce>1</m_escape_speed_reduce><m_difficulty_level>1</m_difficulty_level></game_data>
XML
cat >$seeds/save/application_data.xml <<'XML'
<application_data><unlocked_scenarios>nowadays</unlocked_scenarios><language>1</language>
<rank_index>3</rank_index><rank_progress>2</rank_progress><win_opened_nodes>T1B1_X</win_opened_nodes>
<records><days>100</days><difficulty_level>1</difficulty_level><scenario_name>nowadays</scenario_name></records>
</application_data>
XML
echo '{"locked": false, "crash": true, "lock_message": "Closed \u0007 for now"}' >$seeds/remote_config/lock.json
# Numbers at the edges of their types, which random mutation rarely reaches.
printf '"2147483647"\n"-2147483648"\n"9223372036854775807"\n"-9223372036854775808"\n"3.4e38"\n"1e10"\n"nan"\n"inf"\n' >$build/edges.dict

status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $target for ${seconds}s"
  if ! "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=8192 -dict=$build/edges.dict -artifact_prefix="$findings/" "$corpus" "$seeds/$target" \
      >"$build/$target.log" 2>&1; then
    echo "fuzz: $target FOUND a fault; see $build/$target.log and $findings/"
    status=1
  fi
done
exit $status
