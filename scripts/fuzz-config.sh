#!/usr/bin/env bash
# Fuzzes the configuration loader with libFuzzer for a fixed time.
# usage: scripts/fuzz-config.sh [seconds]   (default 600)
# Builds build-fuzz/ with clang, seeds build-fuzz/corpus-config/ with valid files,
# and leaves any crashing input in build-fuzz/findings-config/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=build-fuzz

[ -f $build/build.ninja ] ||
  CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DKAPTO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build $build --target fuzz_config_load fuzz_config_seed -j2

corpus=$build/corpus-config
findings=$build/findings-config
mkdir -p "$corpus" "$findings" "$build/seed-home"
XDG_CONFIG_HOME="$PWD/$build/seed-home" QT_QPA_PLATFORM=offscreen \
  $build/fuzz/fuzz_config_seed "$corpus"

# One process on one core.
exec $build/fuzz/fuzz_config_load "$corpus" -max_total_time="$seconds" \
  -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1
