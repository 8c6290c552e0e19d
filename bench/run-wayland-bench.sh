#!/usr/bin/env bash
# Desktop shots on Wayland: headless sway with one 3840x2160 output, the running
# program answering `kapto desktop`, `kapto desktop --output`, the portal path and
# grim, interleaved; the overlay shown beside flameshot's; the overlay's release to the
# editor's first frame (bench/wayland_bench.py).
# usage: bench/run-wayland-bench.sh [build-dir] [runs]   (default: build 7)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
for t in src/shell/kapto bench/kapto_bench_shot_config tests/wl-pointer; do
  [ -x "$build/$t" ] || { echo "build $build/$t first"; exit 1; }
done
exec scripts/with-wayland-stack.sh --single 3840x2160 python3 "$PWD/bench/wayland_bench.py" \
  "$build/src/shell/kapto" "$build/bench/kapto_bench_shot_config" "$runs" "$build/tests/wl-pointer"
