#!/usr/bin/env bash
# Whole-shot latency at 3840x2160 in a private X stack showing a desktop-like
# picture (a gradient wallpaper with windows of text): bench_shot against
# `scrot -z` and `flameshot full` writing the same screen, with the file sizes.
# usage: bench/run-shot-bench.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/bench_shot"
[ -x "$bench" ] || { echo "build $bench first"; exit 1; }

. bench/yardsticks.sh
install_yardsticks scrot flameshot
work=$(mktemp -d /tmp/kapto-shot-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
flameshot_config "$work"

# The screen's content: a smooth wallpaper, a few windows with lines of text and
# one photo-like picture, shown by an image viewer window over the whole screen.
draw=()
for i in 0 1 2 3; do
  x=$((200 + i * 880)); y=$((160 + (i % 2) * 700))
  draw+=(-fill white -draw "rectangle $x,$y $((x + 820)),$((y + 1100))"
         -fill '#dde3ea' -draw "rectangle $x,$y $((x + 820)),$((y + 40))")
  for l in $(seq 0 38); do
    draw+=(-fill '#222222' -draw "text $((x + 20)),$((y + 80 + l * 26)) 'Line $l of window $i: the quick brown fox jumps over the lazy dog 0123456789'")
  done
done
convert -size 3840x2160 gradient:'#4a7ebb-#0b2a4a' -font DejaVu-Sans -pointsize 16 "${draw[@]}" \
  \( -size 700x500 -seed 7 plasma:fractal \) -geometry +3000+1500 -composite \
  -depth 8 "$work/desktop.png"

# The machine may be busy with other work: each round runs all three one after the
# other, so that every comparison is made under the same load, and the medians of
# the rounds are reported.
XDG_CONFIG_HOME="$work" dbus-run-session -- scripts/with-xstack.sh --size 3840x2160 bash -c '
  set -euo pipefail
  bench=$1 work=$2 rounds=7
  display -geometry +0+0 "$work/desktop.png" & viewer=$!
  for _ in $(seq 100); do xwininfo -root -tree 2>/dev/null | grep -q ImageMagick && break; sleep 0.1; done
  sleep 1
  "$bench" --benchmark_min_time=2 2>/dev/null | grep BM_

  # "<wall time in ms> <file size>" of a command that writes one PNG into a fresh folder.
  timed() {
    rm -rf "$work/out"; mkdir -p "$work/out"
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000000 )) $(stat -c %s "$work"/out/*.png 2>/dev/null | head -n1)"
  }
  median() { printf "%s\n" "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

  kapto=() scrot=() flame=() ratio=()
  for r in $(seq $rounds); do
    k=$("$bench" --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
        awk -F, "/BM_DesktopShotToPngFile/ {printf \"%d\", \$3}")
    read -r s scrot_size < <(timed scrot -z "$work/out/scrot.png")
    read -r f flame_size < <(timed flameshot full -p "$work/out")
    kapto+=("$k") scrot+=("$s") flame+=("$f") ratio+=($(( 100 * k / s )))
    echo "round $r: kapto $k ms, scrot -z $s ms, flameshot full $f ms, kapto/scrot $(( 100 * k / s ))%"
  done
  echo "median of $rounds rounds: kapto $(median "${kapto[@]}") ms, scrot -z $(median "${scrot[@]}") ms," \
       "flameshot full $(median "${flame[@]}") ms, kapto/scrot $(median "${ratio[@]}")%"
  echo "file sizes: scrot -z $scrot_size bytes, flameshot full $flame_size bytes (kapto: file_bytes above)"
  kill "$viewer"
' bench "$bench" "$work"
