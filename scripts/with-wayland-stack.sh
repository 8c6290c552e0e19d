#!/usr/bin/env bash
# Runs a command inside a private Wayland stack: headless sway (pixman renderer) with
# two outputs, 1920x1080 at scale 1 and 1280x800 at scale 1.5 to its right, each
# showing a patterned background; a session bus; PipeWire and the desktop portal
# (xdg-desktop-portal with its wlroots back end, screenshots allowed without asking).
# sway refuses to run as root: started as root, the script runs everything, the
# command included, as the unprivileged user kapto-wl (created when missing), so the
# command and its files must be readable by that user. Everything started here is
# stopped by PID when the command ends.
# usage: scripts/with-wayland-stack.sh [--single WxH[@SCALE]] [--with SERVICES] command...
#   --single: one output of that size (and scale, 1 by default) instead of the two.
#   --with: desktop services to run too, comma-separated: mako (notifications),
#     waybar (a bar on the first output with a tray, the StatusNotifierItem watcher).
# The command finds the outputs in KAPTO_STACK_OUTPUTS (WxH@SCALE, comma-separated,
# left to right) and the services in KAPTO_STACK_SERVICES.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -eq 0 ]; then
  user=kapto-wl
  id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /usr/sbin/nologin "$user" ||
    { echo "cannot create the user $user"; exit 1; }
  if ! runuser -u "$user" -- test -x "$here/with-wayland-stack.sh"; then
    # A checkout below a private folder (root's home, say): let the test user pass
    # through each folder above it, and nothing more.
    d=$here
    while [ "$d" != / ]; do
      runuser -u "$user" -- test -x "$d" || setfacl -m "u:$user:x" "$d" 2>/dev/null
      d=$(dirname "$d")
    done
  fi
  runuser -u "$user" -- test -x "$here/with-wayland-stack.sh" ||
    { echo "$here is not readable by $user"; exit 1; }
  exec runuser -u "$user" -- env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$(getent passwd "$user" | cut -d: -f6)" "$here/with-wayland-stack.sh" "$@"
fi

# Nothing of an X session the caller may run in reaches the Wayland one.
unset DISPLAY QT_QPA_PLATFORM

outputs=(1920x1080 1280x800)
scales=(1 1.5)
if [ "${1:-}" = --single ]; then
  outputs=("${2%@*}")
  scales=(1)
  [[ $2 == *@* ]] && scales=("${2#*@}")
  shift 2
fi
KAPTO_STACK_SERVICES=
if [ "${1:-}" = --with ]; then
  KAPTO_STACK_SERVICES=$2
  shift 2
fi
export KAPTO_STACK_SERVICES
KAPTO_STACK_OUTPUTS=
for i in "${!outputs[@]}"; do
  KAPTO_STACK_OUTPUTS+="${KAPTO_STACK_OUTPUTS:+,}${outputs[i]}@${scales[i]}"
done
export KAPTO_STACK_OUTPUTS

dir=$(mktemp -d /tmp/kapto-wl.XXXXXX)
chmod 700 "$dir"
pids=()
cleanup() {
  # The services the bus started on demand are its children.
  [ -n "${bus:-}" ] && for c in $(pgrep -P "$bus"); do kill "$c" 2>/dev/null; done
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR="$dir/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY

wait_for() { # wait_for TRIES COMMAND...: true once the command succeeds
  local n=$1; shift
  for _ in $(seq "$n"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}

# The session bus.
dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
  >"$dir/dbus.log" 2>&1 &
bus=$!
pids+=($bus)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
wait_for 200 test -S "$XDG_RUNTIME_DIR/bus" || { echo "no session bus"; cat "$dir/dbus.log"; exit 1; }

# A background pattern with fine detail, so that any misplaced or wrongly scaled
# pixel shows in a comparison.
python3 - "$dir/pattern.ppm" <<'PY'
import sys
w, h = 1280, 800
rows = bytearray()
for y in range(h):
    for x in range(w):
        rows += bytes(((x * 7 + y) & 255, (x ^ y) & 255, (x * y >> 4) & 255))
open(sys.argv[1], 'wb').write(b'P6 %d %d 255\n' % (w, h) + bytes(rows))
PY
convert "$dir/pattern.ppm" "$dir/pattern.png" 2>/dev/null || cp "$dir/pattern.ppm" "$dir/pattern.png"

{
  echo "xwayland disable"
  echo "default_border none"
  x=0
  for i in "${!outputs[@]}"; do
    w=${outputs[i]%x*}
    echo "output HEADLESS-$((i + 1)) mode ${outputs[i]} position $x 0 scale ${scales[i]}"
    echo "output HEADLESS-$((i + 1)) bg $dir/pattern.png tile"
    x=$(python3 -c "print(int($w / ${scales[i]}) + $x)")
  done
  echo "seat * hide_cursor 1"
} >"$dir/sway.conf"

# No direct scan-out: sway would hand a full-screen window whose buffer fits the
# output straight to the headless output, and screencopy (grim, Kapto's own grab)
# would go on seeing the last frame sway composed there, not the window's later ones.
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_HEADLESS_OUTPUTS=${#outputs[@]} \
  sway -D noscanout --config "$dir/sway.conf" >"$dir/sway.log" 2>&1 &
pids+=($!)
sock() { ls "$XDG_RUNTIME_DIR" | grep -E '^wayland-[0-9]+$' | head -n1; }
has_sock() { [ -n "$(sock)" ]; }
wait_for 200 has_sock || { echo "sway did not start"; cat "$dir/sway.log"; exit 1; }
# An absolute path, so that programs with a runtime folder of their own find it too.
export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$(sock)"
export SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1)
# Every output is up with its background drawn.
ready() {
  [ "$(swaymsg -t get_outputs -r | grep -c '"active": true')" -eq ${#outputs[@]} ] &&
    [ "$(pgrep -u "$(id -u)" -c swaybg)" -ge 1 ]
}
wait_for 200 ready || { echo "sway outputs not ready"; cat "$dir/sway.log"; exit 1; }
sleep 0.3 # swaybg's first frame

# PipeWire, which the portal's wlroots back end needs to start, and the portal.
pipewire >"$dir/pipewire.log" 2>&1 &
pids+=($!)
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR \
  XDG_SESSION_TYPE SWAYSOCK
# Screenshots without asking, for programs outside a sandbox.
dbus-send --session --print-reply --dest=org.freedesktop.impl.portal.PermissionStore \
  /org/freedesktop/impl/portal/PermissionStore org.freedesktop.impl.portal.PermissionStore.SetPermission \
  string:screenshot boolean:true string:screenshot string: array:string:yes >/dev/null 2>&1 ||
  echo "note: permission store unreachable"

# The desktop services asked for, each up once it owns its bus name.
owns() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
for service in ${KAPTO_STACK_SERVICES//,/ }; do
  case $service in
  mako)
    mako >"$dir/mako.log" 2>&1 &
    pids+=($!)
    wait_for 200 owns org.freedesktop.Notifications || { echo "mako did not start"; cat "$dir/mako.log"; exit 1; }
    ;;
  waybar)
    cat >"$dir/waybar.json" <<'JSON'
{ "output": "HEADLESS-1", "layer": "top", "position": "top", "height": 30,
  "modules-left": [], "modules-center": [], "modules-right": ["tray"],
  "tray": { "icon-size": 22, "spacing": 8 } }
JSON
    waybar --config "$dir/waybar.json" >"$dir/waybar.log" 2>&1 &
    pids+=($!)
    wait_for 200 owns org.kde.StatusNotifierWatcher || { echo "waybar did not start"; cat "$dir/waybar.log"; exit 1; }
    ;;
  *) echo "unknown service $service"; exit 1 ;;
  esac
done

"$@"
