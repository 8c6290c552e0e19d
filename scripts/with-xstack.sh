#!/usr/bin/env bash
# Runs a command inside a private X stack: Xvfb on a free display, openbox without
# its Print/Alt+Print bindings (they would take Kapto's hotkeys) and the trayer tray
# host. Everything started here is stopped by PID when the command ends.
# usage: scripts/with-xstack.sh [--size WxH] command...
set -uo pipefail
size=1920x1080
if [ "${1:-}" = --size ]; then size=$2; shift 2; fi

dir=$(mktemp -d /tmp/kapto-xstack.XXXXXX)
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset +extension RANDR \
  >"$dir/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"

python3 - "$dir/rc.xml" <<'PY'
import re, sys
s = open('/etc/xdg/openbox/rc.xml').read()
open(sys.argv[1], 'w').write(re.sub(r'\s*<keybind key="(A-)?Print">.*?</keybind>', '', s, flags=re.S))
PY
openbox --sm-disable --config-file "$dir/rc.xml" >"$dir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05
done
trayer --edge bottom --align right --widthtype request --height 24 >"$dir/trayer.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  xwininfo -root -tree 2>/dev/null | grep -q '"panel"' && break; sleep 0.05
done

"$@"
