#!/usr/bin/env bash
# The editor window's frames while it reads the text of a 1920x1080 shot
# (bench_editor_reading), in a private X stack of that size, and the time the
# pipeline's "redact every shot" takes for a first and a second shot (bench_ocr redact).
# usage: bench/run-reading-bench.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for b in bench_editor_reading bench_ocr; do
  [ -x "$build/bench/$b" ] || { echo "build $build/bench/$b first"; exit 1; }
done
echo "=== the editor's frames while it reads its shot's text"
dbus-run-session -- scripts/with-xstack.sh --size 1920x1080 "$build/bench/bench_editor_reading" 2>/dev/null
echo "=== redacting every shot in the pipeline"
"$build/bench/bench_ocr" redact
