#!/usr/bin/env bash
# The resident program at 3840x2160 in a private X stack: its RSS idle and after one
# desktop shot, the time from a Print key press to the complete PNG file and from the
# overlay's hotkey to its window on screen (the first time after start-up and later
# ones), with `scrot -z` and `flameshot full` writing the same screen for comparison.
# usage: bench/run-resident-bench.sh [build-dir [benchmark flags...]]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
bench="$build/bench/bench_resident"
[ -x "$bench" ] && [ -x "$build/src/shell/kapto" ] || { echo "build $bench and kapto first"; exit 1; }

. bench/yardsticks.sh
install_yardsticks scrot flameshot
conf=$(mktemp -d /tmp/kapto-resident-bench.XXXXXX)
trap 'rm -rf "$conf"' EXIT
flameshot_config "$conf"

# Random interleaving runs the three shot benchmarks in mixed order, so that a
# machine busy with other work weighs on all of them alike.
XDG_CONFIG_HOME="$conf" dbus-run-session -- scripts/with-xstack.sh --size 3840x2160 \
  "$bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
