#!/usr/bin/env bash
# Capture benchmarks at 1920x1080 and 3840x2160, each in its own private X stack
# (Xvfb + openbox + trayer): GrabDesktop against the raw MIT-SHM copy, GreyAndDarken
# on 4K, Execute to the overlay's first paint, and, for comparison, the time
# `flameshot gui` needs to map its overlay on the same display.
# usage: bench/run-capture-bench.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/bench_capture"
[ -x "$bench" ] || { echo "build $bench first"; exit 1; }

. bench/yardsticks.sh
install_yardsticks flameshot
conf=$(mktemp -d /tmp/kapto-bench.XXXXXX)
trap 'rm -rf "$conf"' EXIT
flameshot_config "$conf"

for size in 1920x1080 3840x2160; do
  echo "=== $size"
  XDG_CONFIG_HOME="$conf" dbus-run-session -- scripts/with-xstack.sh --size "$size" bash -c '
    "$1" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
    # Without a running flameshot every "flameshot gui" starts the whole program;
    # with its tray daemon up it only asks the daemon over D-Bus.
    python3 bench/map_time.py --runs 3 --label "flameshot gui (no daemon)" --fullscreen --close escape -- flameshot gui
    flameshot >/dev/null 2>&1 & daemon=$!
    sleep 3
    python3 bench/map_time.py --runs 5 --label "flameshot gui (daemon running)" --fullscreen --close escape -- flameshot gui
    kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null || true
  ' bench "$bench"
done
