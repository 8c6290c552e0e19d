#!/usr/bin/env bash
# The editor window at 3840x2160 in a private X stack (Xvfb + openbox + trayer):
#  - bench_editor_window's release-to-first-frame, in the default window size and
#    maximised, each in fresh processes (the first opening in a process is reported
#    apart), with the medians over the processes;
#  - its drag latency over 50 objects (median and 99th percentile per move);
#  - for comparison on the same display: `flameshot gui` until its overlay is mapped,
#    and `ksnip -f` until its editor window, holding the capture, is mapped (it grows
#    to fit the picture a moment later). Both start as whole programs, while Kapto
#    is resident: their figures include the program's start.
# usage: bench/run-editor-window-bench.sh [build-dir [processes]]   (default: build 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
processes=${2:-3}
bench="$build/bench/bench_editor_window"
[ -x "$bench" ] || { echo "build $bench first"; exit 1; }

. bench/yardsticks.sh
install_yardsticks flameshot ksnip
work=$(mktemp -d /tmp/kapto-editor-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
flameshot_config "$work"
ksnip_config "$work"

XDG_CONFIG_HOME="$work" dbus-run-session -- scripts/with-xstack.sh --size 3840x2160 bash -c '
  set -uo pipefail
  bench=$1 work=$2 processes=$3
  echo "=== overlay release to the editor'\''s first frame (ms)"
  for mode in 0 1; do
    for p in $(seq "$processes"); do
      "$bench" --benchmark_filter="BM_ReleaseToEditorFirstPaint/$mode/" \
        --benchmark_out="$work/first-$mode-$p.json" --benchmark_out_format=json 2>/dev/null |
        grep BM_
    done
  done
  python3 - "$work" <<'"'PY'"'
import glob, json, statistics, sys
for mode, name in ((0, "default 780x570 window"), (1, "maximised window")):
    rows = [b for f in sorted(glob.glob(f"{sys.argv[1]}/first-{mode}-*.json"))
            for b in json.load(open(f))["benchmarks"] if "error_occurred" not in b]
    if rows:
        first = statistics.median(r["first_run_ms"] for r in rows)
        steady = statistics.median(r["median_ms"] for r in rows)
        print(f"kapto, {name}: first opening {first:.1f} ms, then {steady:.1f} ms "
              f"(medians over {len(rows)} processes)")
PY

  echo "=== drag latency per mouse move, 50 objects on a 4K shot"
  "$bench" --benchmark_filter=BM_DragObjectMove 2>/dev/null | grep BM_

  echo "=== other tools on the same display"
  python3 bench/map_time.py --runs 5 --label "flameshot gui (to its overlay mapped)" \
    --fullscreen --close escape -- flameshot gui
  python3 bench/map_time.py --runs 5 --label "ksnip -f (to its editor window mapped)" \
    --min-size 400x300 -- ksnip -f
' bench "$bench" "$work" "$processes"
